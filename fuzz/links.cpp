// The links of the pages: any clicked text reads without fault in every reader
// (the differences router's, the detail windows' routers, the browser's link
// text); and a link written from any values, resolved by the browser against
// its page, reads back to those values wherever each marker word first occurs
// where the writer put it (a marker inside a value moves the cut by design).

#include "FuzzSupport.h"

#include "detail/EnlacesDetalle.h"
#include "differences/ProtocoloEnlaces.h"
#include "platform/browser/LinkText.h"

#include <QUrl>

#include <initializer_list>
#include <vector>

namespace {

using namespace differences;

const QUrl& page()
{
    static const QUrl p = QUrl::fromLocalFile(QStringLiteral("/tmp/lupario-fuzz/Diferencias.htm"));
    return p;
}

// A link built value by value, with where each marker went.
struct Written {
    QString text;
    std::vector<std::pair<QLatin1String, qsizetype>> markers;
    void add(QLatin1String marker, const QString& value)
    {
        markers.emplace_back(marker, text.size());
        text += marker;
        text += CodificarValorEnlace(value);
    }
    // Every marker first occurs where it was written, and the others not at all.
    bool unambiguous(std::initializer_list<QLatin1String> absent) const
    {
        for (const auto& [m, at] : markers) {
            if (PosicionMarcador(text, m) != at) { return false; }
        }
        for (QLatin1String m : absent) {
            if (PosicionMarcador(text, m) >= 0) { return false; }
        }
        return true;
    }
};

// What the router sees of a link clicked on the page.
QString clicked(const QString& link)
{
    const QUrl url = page().resolved(QUrl(link));
    const std::optional<QString> relative = detail::EnlaceRelativo(url, page());
    FUZZ_CHECK(relative.has_value());
    FUZZ_CHECK(*relative == link);
    FUZZ_CHECK(browser::linkText(url, page()) == browser::decodePercent(link));
    return *relative;
}

void readAnything(const QString& text)
{
    TipoDeEnlace(text);
    LeerEnlaceDiferencia(text);
    LeerEnlaceOrigen(text);
    LeerEnlaceVerAsiento(text);
    FUZZ_CHECK(DecodificarValorEnlace(text) == browser::decodePercent(text));
    for (auto v : {detail::VentanaDetalle::Asiento, detail::VentanaDetalle::Comprobante, detail::VentanaDetalle::Recibo,
                   detail::VentanaDetalle::Stock, detail::VentanaDetalle::PopUp}) {
        detail::DecidirEnlace(v, text);
    }
    const QUrl url(text);
    browser::linkText(url, page());
    detail::EnlaceRelativo(url, page());
    detail::EnlaceRelativo(page().resolved(url), page());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quiet();
    if (size > 4096) { return 0; }
    fuzz::Input in(data, size);
    const int mode = in.byte() % 4;
    if (mode == 0) {
        readAnything(fuzz::utf8(in.rest()));
        return 0;
    }
    std::vector<QString> v;
    for (int i = 0; i < 9; ++i) { v.push_back(fuzz::utf8(in.chunk())); }

    if (mode == 1) {
        const DatosDiferencia d{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        const bool modify = v[0].size() % 2;
        Written w;
        const QLatin1String first = modify ? Marcador::Modificar : Marcador::CambioEstado;
        w.add(first, d.Estado);
        w.add(Marcador::TC, d.TC);
        w.add(Marcador::Sucursal, d.Sucursal);
        w.add(Marcador::Numero, d.Numero);
        w.add(Marcador::Letra, d.Letra);
        w.add(Marcador::TipoOrigen, d.TcOrigen);
        w.add(Marcador::CpteOrigenGuion, d.CpteOrigen);
        w.add(Marcador::CabCuenta, d.CabCuenta);
        w.add(Marcador::CabNombre, d.CabNombre);
        FUZZ_CHECK(w.text == (modify ? EnlaceModificar(d) : EnlaceCambioEstado(d)));
        const QString link = clicked(w.text);
        if (!w.unambiguous({modify ? Marcador::CambioEstado : Marcador::Modificar, Marcador::TCorigen,
                            Marcador::VerAsientoTC})) {
            return 0;
        }
        FUZZ_CHECK(TipoDeEnlace(link) == (modify ? TipoEnlace::Modificar : TipoEnlace::CambioEstado));
        const std::optional<DatosDiferencia> r = LeerEnlaceDiferencia(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->Estado == d.Estado && r->TC == d.TC && r->Sucursal == d.Sucursal && r->Numero == d.Numero);
        FUZZ_CHECK(r->Letra == d.Letra && r->TcOrigen == d.TcOrigen && r->CpteOrigen == d.CpteOrigen);
        FUZZ_CHECK(r->CabCuenta == d.CabCuenta && r->CabNombre == d.CabNombre);
    } else if (mode == 2) {
        const DatosOrigen d{v[0], v[1], v[2]};
        Written w;
        w.add(Marcador::TCorigen, d.TcOrigen);
        w.add(Marcador::CpteOrigen, d.CpteOrigen);
        w.add(Marcador::Cuenta, d.Cuenta);
        FUZZ_CHECK(w.text == EnlaceOrigen(d));
        const QString link = clicked(w.text);
        if (!w.unambiguous({Marcador::CambioEstado})) { return 0; }
        FUZZ_CHECK(TipoDeEnlace(link) == TipoEnlace::Origen);
        const std::optional<DatosOrigen> r = LeerEnlaceOrigen(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->TcOrigen == d.TcOrigen && r->CpteOrigen == d.CpteOrigen && r->Cuenta == d.Cuenta);
    } else {
        const DatosAsiento d{v[0], v[1], v[2], v[3], v[4]};
        Written w;
        w.add(Marcador::VerAsientoTC, d.TC);
        w.add(Marcador::Sucursal, d.Sucursal);
        w.add(Marcador::Numero, d.Numero);
        w.add(Marcador::Letra, d.Letra);
        w.add(Marcador::Cuenta, d.Cuenta);
        FUZZ_CHECK(w.text == EnlaceVerAsiento(d));
        const QString link = clicked(w.text);
        if (!w.unambiguous({Marcador::CambioEstado, Marcador::TCorigen})) { return 0; }
        FUZZ_CHECK(TipoDeEnlace(link) == TipoEnlace::VerAsiento);
        const std::optional<DatosAsiento> r = LeerEnlaceVerAsiento(link);
        FUZZ_CHECK(r.has_value());
        FUZZ_CHECK(r->TC == d.TC && r->Sucursal == d.Sucursal && r->Numero == d.Numero && r->Letra == d.Letra);
        FUZZ_CHECK(r->Cuenta == d.Cuenta);
    }
    return 0;
}
