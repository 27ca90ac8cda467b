/*
 * Checks that a protected FTP password is recovered with the key file named in the deployment
 * settings, and refused when the value is plain text or the file is open to other users.
 */
#include "sending/ClaveFtp.h"

#include "EntornoEnvio.h"
#include "platform/secrets/ValorProtegido.h"

#include <sys/stat.h>

namespace {

class ClaveFtpTest : public EntornoEnvio {};

TEST_F(ClaveFtpTest, LaClaveGuardadaVuelveSoloConElArchivoDeClaveDelDespliegue)
{
    const QByteArray clave = secrets::NuevaClave();
    EscribirLocal(QStringLiteral("ftp.key"), secrets::ClaveEnTexto(clave).toLatin1());
    const QString archivo = EnPrograma(QStringLiteral("ftp.key"));
    ::chmod(QFile::encodeName(archivo).constData(), 0600);
    startup::AjustesPrograma a;
    a.ArchivoClaveFtp = archivo;
    startup::setAjustesPrograma(a);

    const QString guardada = secrets::Proteger(QStringLiteral("clave-ftp"), clave);
    EXPECT_EQ(sending::DescifrarClaveFtp(guardada), std::optional<QString>(QStringLiteral("clave-ftp")));

    QString error;
    // Plain text is refused with a message, not handed back as if it were the password.
    EXPECT_FALSE(sending::DescifrarClaveFtp(QStringLiteral("clave-ftp"), &error));
    EXPECT_EQ(error, QStringLiteral("El valor no está guardado en forma protegida"));

    ::chmod(QFile::encodeName(archivo).constData(), 0644);
    // Value and key are the ones that worked above; only the file mode differs, so the refusal
    // comes from that.
    EXPECT_FALSE(sending::DescifrarClaveFtp(guardada, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no debe ser accesible para otros usuarios")));
}

} // namespace
