/*
 * Encrypts texts with libsodium's secretbox and opens them again. A key from NuevaClave goes into
 * its file as the digits ClaveEnTexto gives, and LeerArchivoClave turns them back into bytes.
 * Proteger and Desproteger need that same key, since the protected value carries the nonce and the
 * authentication tag but nothing that tells which key was used. Proteger answers a failure with an
 * empty string, the two reading functions with nullopt and a reason.
 */
#include "platform/secrets/ValorProtegido.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <sys/stat.h>

namespace secrets {

namespace {

const QString kPrefijo = QStringLiteral("SB1:");

bool iniciar()
{
    // sodium_init gives 1 when the library was ready already, so only a negative result is a
    // failure; the static keeps the first answer.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

void decir(QString* error, const QString& texto)
{
    if (error) { *error = texto; }
}

} // namespace

QByteArray NuevaClave()
{
    QByteArray clave(kLargoClave, Qt::Uninitialized);
    iniciar();
    randombytes_buf(clave.data(), static_cast<size_t>(clave.size()));
    return clave;
}

QString ClaveEnTexto(const QByteArray& clave) { return QString::fromLatin1(clave.toHex()); }

std::optional<QByteArray> LeerArchivoClave(const QString& ruta, QString* error)
{
    struct stat st {};
    const QByteArray local = QFile::encodeName(ruta);
    // stat follows symbolic links: a link to a regular file passes, and the mode checked below is
    // that of its target.
    if (ruta.isEmpty() || ::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        decir(error, QStringLiteral("No se encuentra el archivo de clave %1").arg(ruta));
        return std::nullopt;
    }
    // The group's bits are not looked at: 0640 passes, 0644 is refused because others may read.
    if ((st.st_mode & (S_IROTH | S_IWOTH)) != 0) {
        decir(error, QStringLiteral("El archivo de clave %1 no debe ser accesible para otros usuarios").arg(ruta));
        return std::nullopt;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        decir(error, QStringLiteral("No se puede leer el archivo de clave %1").arg(ruta));
        return std::nullopt;
    }
    // The limit keeps a huge file named by mistake from being loaded whole.
    const QByteArray texto = f.read(4096).trimmed();
    const QByteArray clave = QByteArray::fromHex(texto);
    // fromHex skips characters that are not digits and pads an odd count, so 63 digits and one
    // stray letter still give 32 bytes; only encoding back and comparing shows it.
    if (texto.size() != 2 * kLargoClave || clave.size() != kLargoClave || clave.toHex() != texto.toLower()) {
        decir(error, QStringLiteral("El archivo de clave %1 no contiene una clave válida").arg(ruta));
        return std::nullopt;
    }
    return clave;
}

QString Proteger(const QString& texto, const QByteArray& clave)
{
    if (!iniciar() || clave.size() != kLargoClave) { return {}; }
    const QByteArray plano = texto.toUtf8();
    // Nonce (24 bytes), tag (16) and the text at its own length: 5 bytes of text give 45 bytes,
    // which are 60 characters in Base64.
    QByteArray salida(static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plano.size(),
                      Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(salida.data());
    // The nonce must be new for each value, as secretbox does not protect texts that share both
    // key and nonce.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plano.constData()),
                          static_cast<unsigned long long>(plano.size()), nonce,
                          reinterpret_cast<const unsigned char*>(clave.constData()));
    return kPrefijo + QString::fromLatin1(salida.toBase64());
}

std::optional<QString> Desproteger(const QString& protegido, const QByteArray& clave, QString* error)
{
    if (!iniciar() || clave.size() != kLargoClave) {
        decir(error, QStringLiteral("La clave de protección no es válida"));
        return std::nullopt;
    }
    const QString texto = protegido.trimmed();
    if (!texto.startsWith(kPrefijo)) {
        decir(error, QStringLiteral("El valor no está guardado en forma protegida"));
        return std::nullopt;
    }
    const auto decodificado = QByteArray::fromBase64Encoding(texto.mid(kPrefijo.size()).toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
    // A shorter value cannot hold nonce and tag and would make the size of plano negative; one of
    // exactly this size is an empty text.
    const qsizetype minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decodificado || decodificado.decoded.size() < minimo) {
        decir(error, QStringLiteral("El valor protegido está dañado"));
        return std::nullopt;
    }
    const QByteArray& datos = decodificado.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(datos.constData());
    QByteArray plano(datos.size() - minimo, Qt::Uninitialized);
    // The tag is verified first, so a changed value and a wrong key both end here and cannot be
    // told apart.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plano.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(datos.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(clave.constData()))
        != 0) {
        decir(error, QStringLiteral("El valor protegido no corresponde a la clave de esta instalación"));
        return std::nullopt;
    }
    QString resultado = QString::fromUtf8(plano);
    // Clears the working buffer, after the conversion has read it; the returned string still holds
    // the text.
    sodium_memzero(plano.data(), static_cast<size_t>(plano.size()));
    return resultado;
}

} // namespace secrets
