/*
 * Launches the suite's article card for one article code. LanzarFichaArticulo first looks for the
 * program, then checks the code, and only then builds the command text, so a refusal ends the call
 * before MenuExes runs.
 */
#include "detail/FichaArticulo.h"

#include "detail/DetailLog.h"
#include "platform/base/CarpetaPrograma.h"
#include "startup/MenuExes.h"
#include "suite/Instancias.h"

#include <QDir>

namespace detail {

namespace {

const QString kPrograma = QStringLiteral("tarvelo");

bool programaPresente()
{
    // Names are compared one by one so that letter case does not matter on a case-sensitive file
    // system either.
    const QDir carpeta(base::CarpetaPrograma::Programas());
    for (const QFileInfo& f : carpeta.entryInfoList(QDir::Files)) {
        if (f.fileName().compare(kPrograma, Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

bool codigoAdmisible(const QString& codigo)
{
    // An empty code passes this test.
    for (const QChar c : codigo) {
        if (c == QLatin1Char('@') || c == QLatin1Char(';') || c.category() == QChar::Other_Control) { return false; }
    }
    return true;
}

} // namespace

void LanzarFichaArticulo(const QString& codigo)
{
    if (!programaPresente()) { return; }
    if (!codigoAdmisible(codigo)) {
        qCWarning(lcDetail).noquote() << "article code refused for the article card:" << codigo;
        return;
    }
    QString extra;
    long tarea = 0;
    startup::MenuExes(QStringLiteral("shell:") + kPrograma + QStringLiteral(" @idarticulo=") +
                          suite::Utilidades().RellenarCodigo(codigo, 25),
                      extra, tarea);
}

} // namespace detail
