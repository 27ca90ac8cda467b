// The parameter text the suite's programs start each other with: any text reads
// without fault, and a text the program writes reads back to the values it was
// written from (values free of the item separators, trimmed).

#include "FuzzSupport.h"

#include "startup/ParametrosInicio.h"

namespace {

// A value as it can travel in the text: no ';', '=' or '@', no blanks at its ends.
QString travels(const std::string& raw)
{
    QString v = fuzz::utf8(raw);
    v.remove(QLatin1Char(';'));
    v.remove(QLatin1Char('='));
    v.remove(QLatin1Char('@'));
    while (v.startsWith(QLatin1Char(' '))) { v.remove(0, 1); }
    while (v.endsWith(QLatin1Char(' '))) { v.chop(1); }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) { return 0; }
    fuzz::Input in(data, size);
    const bool roundTrip = in.byte() & 1;
    if (!roundTrip) {
        const QString text = fuzz::utf8(in.rest());
        const startup::ParametrosInicio p = startup::LeerParametros(text);
        startup::LeerParametro(text, text.left(8));
        startup::ObtenerNombreServidor(p.Servidor);
        startup::EsServidorOracle(p.Servidor);
        startup::ArmarEstacion(p.Servidor, p.Usuario);
        return 0;
    }
    startup::ParametrosInicio w;
    w.Servidor = travels(in.chunk());
    w.BaseDatos = travels(in.chunk());
    w.Usuario = travels(in.chunk());
    w.Clave = travels(in.chunk());
    w.ParametroAdicional = travels(in.chunk());
    w.ParametroMenu = travels(in.chunk());
    w.UsuarioLogeado = travels(in.chunk());
    w.Caja = travels(in.chunk());
    const QString menu = QStringLiteral("@Menu=") + w.ParametroMenu;
    const startup::ParametrosInicio r = startup::LeerParametros(startup::ArmarTextoParametros(
        w.Servidor, w.BaseDatos, w.Usuario, w.Clave, w.ParametroAdicional, menu, w.UsuarioLogeado, w.Caja));
    FUZZ_CHECK(r.Servidor == w.Servidor);
    FUZZ_CHECK(r.BaseDatos == w.BaseDatos);
    FUZZ_CHECK(r.Usuario == w.Usuario);
    FUZZ_CHECK(r.Clave == w.Clave);
    FUZZ_CHECK(r.ParametroAdicional == w.ParametroAdicional);
    FUZZ_CHECK(r.ParametroMenu == w.ParametroMenu);
    FUZZ_CHECK(r.UsuarioLogeado == w.UsuarioLogeado);
    FUZZ_CHECK(r.Caja == w.Caja);

    const startup::ParametrosInicio ini = startup::LeerParametros(
        startup::ArmarTextoParametrosIni(w.Servidor, w.BaseDatos, w.Usuario, w.Clave, menu));
    FUZZ_CHECK(ini.Servidor == w.Servidor && ini.BaseDatos == w.BaseDatos && ini.Usuario == w.Usuario);
    FUZZ_CHECK(ini.Clave == w.Clave && ini.ParametroMenu == w.ParametroMenu && ini.Caja == QLatin1String("1"));
    return 0;
}
