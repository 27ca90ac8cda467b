#pragma once

#include "support/ServidorPython.h"

#include <QString>

#include <memory>

// A real FTP server (pyftpdlib) on 127.0.0.1 for tests and benchmarks: started
// on a free port with a root folder of its own, stopped by the destructor.
// Users: Usuario() with every right and Lector() with read rights only, both
// with Clave().
class ServidorFtp {
public:
    struct Opciones {
        bool tls = false;          // explicit TLS required on control and data connections
        qint64 limiteBytes = 0;    // bytes per second on data connections (0: none)
        quint16 puerto = 0;        // 0: a free one
        QString raiz;              // empty: a new temporary folder
        QString carpetaTls;        // where the certificate is made (empty: inside the root's parent)
    };

    ServidorFtp();
    explicit ServidorFtp(const Opciones& opciones);
    ~ServidorFtp();
    ServidorFtp(const ServidorFtp&) = delete;
    ServidorFtp& operator=(const ServidorFtp&) = delete;

    // False when the server could not start (then Error() says why).
    bool Activo() const { return m_servidor.Activo(); }
    QString Error() const { return m_servidor.Error(); }
    quint16 Puerto() const { return m_puerto; }
    QString Raiz() const { return m_raiz; }
    // The self-signed certificate of a TLS server (to trust through a CA-file setting).
    QString Certificado() const;

    static QString Usuario() { return QStringLiteral("prueba"); }
    static QString Lector() { return QStringLiteral("lector"); }
    static QString Clave() { return QStringLiteral("secreta"); }

    // Kills the server at once (no goodbye to clients) and waits for its end.
    void Detener();
    // Starts it again on the same port and root; false when it did not come up.
    bool Reiniciar();

    // Writes a file under the root (folders made as needed).
    void Escribir(const QString& relativa, const QByteArray& datos) const;
    QByteArray Leer(const QString& relativa) const;
    bool Existe(const QString& relativa) const;

private:
    bool arrancar();

    Opciones m_opciones;
    std::unique_ptr<class QTemporaryDir> m_dir;
    QString m_raiz;
    QString m_tls;
    quint16 m_puerto = 0;
    prueba::ServidorPython m_servidor;
};
