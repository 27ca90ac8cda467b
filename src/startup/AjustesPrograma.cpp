#include "startup/AjustesPrograma.h"

#include <QSettings>

#include <optional>

namespace startup {

namespace {

std::optional<AjustesPrograma>& almacen()
{
    static std::optional<AjustesPrograma> a;
    return a;
}

AjustesPrograma leer()
{
    AjustesPrograma a;
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), QStringLiteral("lupario"));
    auto texto = [&s](const char* clave, QString& destino) {
        destino = s.value(QString::fromLatin1(clave), destino).toString();
    };
    texto("Estadisticas/BaseDatos", a.BaseEstadisticas);
    texto("Estadisticas/Clave", a.ClaveEstadisticas);
    texto("Inicio/Usuario", a.UsuarioPredeterminado);
    texto("Inicio/Clave", a.ClavePredeterminada);
    texto("Inicio/FichaLanzamiento", a.FichaLanzamiento);
    texto("Acceso/Supervisor", a.UsuarioSupervisor);
    texto("FTP/ServidorRespaldo", a.ServidorRespaldoFtp);
    texto("FTP/ArchivoCA", a.ArchivoCAFtp);
    texto("FTP/ArchivoClave", a.ArchivoClaveFtp);
    texto("FTP/ClienteFtp", a.ClienteFtp);
    texto("Correo/ServidorHotmail", a.ServidorHotmail);
    texto("Correo/ServidorGmail", a.ServidorGmail);
    texto("Correo/ArchivoCA", a.ArchivoCACorreo);
    texto("Correo/ServidorWhatsapp", a.ServidorWhatsapp);
    texto("Correo/EsquemaEnlaces", a.EsquemaEnlaces);
    auto si = [&s](const char* clave) {
        return s.value(QString::fromLatin1(clave)).toString().trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    };
    a.TlsObligatorioFtp = si("FTP/TlsObligatorio");
    a.TlsObligatorioCorreo = si("Correo/TlsObligatorio");
    a.ClaveSinTlsCorreo = si("Correo/ClaveSinTls");
    return a;
}

} // namespace

const AjustesPrograma& ajustesPrograma()
{
    if (!almacen()) { almacen() = leer(); }
    return *almacen();
}

void setAjustesPrograma(const AjustesPrograma& ajustes) { almacen() = ajustes; }

} // namespace startup
