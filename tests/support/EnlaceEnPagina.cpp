#include "support/EnlaceEnPagina.h"

#include "platform/browser/WebBrowser.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QVariant>
#include "platform/browser/BrowserPage.h"
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

namespace testweb {

std::optional<QVariant> evaluar(browser::WebBrowser* b, const QString& script)
{
    // The answer may come after the wait has given up: it lands in storage the callback shares.
    auto resultado = std::make_shared<std::optional<QVariant>>();
    b->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [resultado](const QVariant& v) { *resultado = v; });
    if (!QTest::qWaitFor([&] { return resultado->has_value(); }, 10000)) { return std::nullopt; }
    return *resultado;
}

std::optional<QPoint> centroDeEnlace(browser::WebBrowser* b, const QString& enHref, const QString& texto)
{
    // Both pieces go in as one JSON array, so quotes in them cannot break the script.
    const QString piezas = QString::fromUtf8(QJsonDocument(QJsonArray{enHref, texto}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral(
        "(function(p){var a=document.querySelectorAll('a');for(var i=0;i<a.length;i++){"
        "var h=a[i].getAttribute('href');if(h&&h.indexOf(p[0])>=0&&a[i].textContent.indexOf(p[1])>=0){"
        "a[i].scrollIntoView();var r=a[i].getBoundingClientRect();"
        "return [Math.round(r.left+Math.min(r.width,20)/2),Math.round(r.top+r.height/2)];}}return null;})(%1)")
                               .arg(piezas);
    // The page the window just wrote may still be on its way into the view on a busy machine:
    // the link is looked for again until it is there, 10 s at most.
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        const std::optional<QVariant> resultado = evaluar(b, script);
        if (!resultado) { return std::nullopt; }
        const QVariantList xy = resultado->toList();
        if (xy.size() == 2) { return QPoint(xy[0].toInt(), xy[1].toInt()); }
        if (espera.hasExpired(10000)) { return std::nullopt; }
        QTest::qWait(100);
    }
}

bool clicEnEnlace(browser::WebBrowser* b, const QString& enHref, const std::function<bool()>& hecho)
{
    for (int intento = 0; intento < 3; ++intento) {
        const auto punto = centroDeEnlace(b, enHref);
        if (!punto) { return false; }
        QWidget* superficie = b->view()->focusProxy();
        QTest::mouseMove(superficie, *punto);
        QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
        if (QTest::qWaitFor(hecho, 5000 * (intento + 1))) { return true; }   // later ones waited on longer
    }
    return false;
}

} // namespace testweb
