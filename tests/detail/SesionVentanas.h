#pragma once

#include "DatosDetalle.h"
#include "detail/AperturaVentanas.h"
#include "detail/FormularioDetalle.h"
#include "platform/browser/LinkText.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/PruebaBaseDatos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

// What the tests of the windows share: the program's session on a database of
// the given rows (the company's name "ACME SA"), a private temporary folder, and
// prints that go to a PDF.
namespace sesionventanas {

// A new folder in the scratch folder; its name ends in sufijo.
inline QString nuevaCarpeta(const QString& sufijo = {})
{
    const QString ruta = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + sufijo;
    QDir().mkpath(ruta);
    return ruta;
}

// The visible top-level windows of a class.
template <class W>
QList<W*> visibles()
{
    QList<W*> v;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) { v << x; }
    }
    return v;
}

class Sesion : public ::testing::Test {
protected:
    // datos: the rows of the database; sufijoCarpeta: how the name of the user's temporary folder ends.
    explicit Sesion(QString datos, QString sufijoCarpeta = {}) : m_datos(std::move(datos)), m_sufijoCarpeta(std::move(sufijoCarpeta)) {}
    // A session on a copy of a database file made beforehand (the demo company).
    struct Copia {
        QString archivo;
    };
    explicit Sesion(Copia base) : m_base(std::move(base.archivo)) {}

    void SetUp() override
    {
        prueba::reiniciarTodo();
        // A private temporary folder for this test alone: page files have fixed names.
        qputenv("XDG_RUNTIME_DIR", nuevaCarpeta(m_sufijoCarpeta).toUtf8());
        startup::setCarpetaDelPrograma(prueba::carpetaNueva());
        QString archivo;
        if (m_base.isEmpty()) {
            archivo = prueba::nuevaBaseDatos(m_datos + QStringLiteral("\nINSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'NOMBRE', 'ACME SA')"));
        } else {
            archivo = prueba::carpetaNueva() + QStringLiteral("/empresa.db");
            ASSERT_TRUE(QFile::copy(m_base, archivo)) << m_base.toStdString();
        }
        prueba::conectar(archivo);
        dialogs::setPrintDialogs(dialogs::PrintDialogs::toPdf(prueba::carpetaNueva() + QStringLiteral("/impreso.pdf")));
    }

    void TearDown() override
    {
        detail::LiberarVentanasDetalle();
        QList<QPointer<detail::FormularioDetalle>> abiertas;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<detail::FormularioDetalle*>(w)) { abiertas << f; }
        }
        for (const QPointer<detail::FormularioDetalle>& f : abiertas) { delete f.data(); }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs::setPrintDialogs({});
        prueba::reiniciarTodo();
    }

    static QString carpeta() { return suite::Sistema().CarpetaTemporal(); }

    // Clicks a link of a window's page: the HREF resolved against the page, as the
    // engine asks about it, and what the window does with it once the engine's
    // call has returned. True when the link was the window's.
    static bool clic(detail::FormularioDetalle& w, const QString& href)
    {
        const QUrl url = w.wbExplorer()->LocationURL().resolved(QUrl(href));
        const bool propio = w.wbExplorer()->linkClicked(url);
        QCoreApplication::sendPostedEvents(w.wbExplorer(), QEvent::MetaCall);
        return propio;
    }

private:
    QString m_datos;
    QString m_sufijoCarpeta;
    QString m_base;
};

} // namespace sesionventanas
