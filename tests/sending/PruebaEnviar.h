#pragma once

// What the send-window tests start from: a fresh database with the program's
// connection open (user "demo"), the send window released after each test, the
// desktop's URL opener recorded, the timed confirmations closed as they appear
// and a mail server object that records its calls when a test asks for one.
#include "PruebaImpresion.h"

#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/MessageService.h"
#include "sending/FrmEnviar.h"
#include "sending/XelEmail.h"
#include "startup/AjustesPrograma.h"
#include "startup/FrmMsgBox.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/ServidorSmtp.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <set>

// The calls a mail server object received, one text each ("Conectar(server,user,port)",
// "Crear", "Para(x)", "Adjuntar(x)", "Enviar(subject)"); never the password.
struct RegistroXelMail {
    QStringList llamadas;
    std::set<int> crearFalla;        // Crear fails on these calls (1: the first)
    QStringList destinatarioFalla;   // AgregarDestinatario fails for these texts
    int creados = 0;
};

class XelMailRegistrado : public sending::XelEmail {
public:
    explicit XelMailRegistrado(RegistroXelMail& r) : m_r(r) {}
    bool Conectar(const QString& servidor, const QString& usuario, const QString&, qint32 puerto) override
    {
        m_r.llamadas << QStringLiteral("Conectar(%1,%2,%3)").arg(servidor, usuario).arg(puerto);
        return true;
    }
    bool Crear() override
    {
        m_r.llamadas << QStringLiteral("Crear");
        return m_r.crearFalla.count(++m_r.creados) == 0;
    }
    bool AgregarDestinatario(const QString& d) override
    {
        m_r.llamadas << QStringLiteral("Para(%1)").arg(d);
        return !m_r.destinatarioFalla.contains(d);
    }
    bool Adjuntar(const QString& ruta) override
    {
        m_r.llamadas << QStringLiteral("Adjuntar(%1)").arg(ruta);
        return true;
    }
    bool Enviar() override
    {
        m_r.llamadas << QStringLiteral("Enviar(%1)").arg(Motivo);
        return true;
    }

private:
    RegistroXelMail& m_r;
};

class PruebaEnviar : public PruebaImpresion {
protected:
    void SetUp() override
    {
        PruebaImpresion::SetUp();
        startup::sesion().UsuarioLogeado = QStringLiteral("demo");
        startup::setAjustesPrograma(startup::AjustesPrograma{});
        dialogs::FileDialogService::instance().setScripted(true);
        dialogs::FileDialogService::instance().clear();
        suite::Sistema().setAbridor([this](const QUrl& url) {
            abiertas << url;
            return abrirResponde;
        });
        // The success notice hides itself after seconds; the tests read it and close it.
        QObject::connect(&m_vigia, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* aviso = qobject_cast<startup::FrmMsgBox*>(w);
                if (aviso && aviso->isVisible()) {
                    avisos << aviso->Titulo + QLatin1Char('|') + aviso->mensaje;
                    aviso->accept();
                }
            }
        });
        m_vigia.start(5);
    }

    void TearDown() override
    {
        m_vigia.stop();
        dialogs::DefaultInstance<sending::FrmEnviar>::release();
        sending::setFabricaXelMail({});
        startup::setAjustesPrograma(startup::AjustesPrograma{});
        dialogs::FileDialogService::instance().clear();
        PruebaImpresion::TearDown();
    }

    sending::FrmEnviar& ventana() { return dialogs::DefaultInstance<sending::FrmEnviar>::get(); }

    // Mail server objects that record their calls into registro.
    void registrarXelMail()
    {
        sending::setFabricaXelMail([this] { return std::make_unique<XelMailRegistrado>(registro); });
    }

    // The sending account of the user row "demo": the provider given, reached
    // through the "Gmail" provider's server setting when the provider is blank.
    void cuentaDemo(const QString& proveedor, const QString& usuario, const QString& clave, const QString& otro = {})
    {
        testdb::SinRegistro sinRegistro;
        ado().ExecuteBound(QStringLiteral("INSERT INTO ta_usuarios (NOMBRE, EMAIL_SERVER, EMAIL_USUARIO, EMAIL_PASSWORD, EMAIL_SERVEROTRO) "
                                          "VALUES ('demo', ?, ?, ?, ?)"),
                           {proveedor, usuario, clave, otro});
    }

    // The account of the user "demo" on the sink: the "Gmail" provider's server
    // is 127.0.0.1 and its port the sink's, with the sink's certificate trusted.
    void cuentaEnSumidero(const ServidorSmtp& sumidero, const QString& clave = ServidorSmtp::Clave())
    {
        startup::AjustesPrograma a;
        a.ServidorGmail = QStringLiteral("127.0.0.1");
        a.ArchivoCACorreo = sumidero.Certificado();
        startup::setAjustesPrograma(a);
        cuentaDemo(QString(), ServidorSmtp::Usuario(), clave);
        ajuste(QStringLiteral("email_server"), QStringLiteral("Gmail"));
        ajuste(QStringLiteral("email_puerto"), QString::number(sumidero.Puerto()));
    }

    // A sink with STARTTLS and a login, as a real account has them.
    static ServidorSmtp::Opciones tlsConLogin()
    {
        ServidorSmtp::Opciones o;
        o.starttls = true;
        o.conLogin = true;
        return o;
    }

    // The send log, each row as the listed columns joined by "|".
    QStringList filasLog(const QString& columnas)
    {
        testdb::SinRegistro sinRegistro;
        QStringList r;
        const QStringList nombres = columnas.split(QLatin1Char(','));
        ado::Recordset rs = ado().OpenRecordset(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM V_MA_EMAILMOV ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < nombres.size(); ++i) { v << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).toString()); }
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }

    static QStringList mensajes()
    {
        QStringList m;
        for (const auto& s : dialogs::MessageService::instance().shown()) { m << s.title + QLatin1Char('|') + s.text; }
        return m;
    }

    // A file of the test with the given bytes.
    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = prueba::carpetaNueva() + QLatin1Char('/') + nombre;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }

    RegistroXelMail registro;
    QList<QUrl> abiertas;
    bool abrirResponde = true;
    QStringList avisos;

private:
    QTimer m_vigia;
};
