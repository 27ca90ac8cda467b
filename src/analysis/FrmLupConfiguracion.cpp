// The analysis window's configuration panel: the columns of the analysis view,
// the saved configurations (save, read, delete) and the chosen column list.
#include "analysis/FrmLup.h"

#include "analysis/CondicionLibre.h"
#include "analysis/ConfiguracionesAnalisis.h"
#include "analysis/FrmLupComun.h"
#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace analysis {

using namespace ventana;

namespace {

// Doubles as a state value: CmdConfigurar_Click compares the button's caption with its
// counterpart, kVerConfiguracion, to know whether the panel is open.
const QString kOcultarConfiguracion = QStringLiteral("Ocultar Configuración");
// The view whose columns the configuration panel offers.
const QString kVistaConfiguracion = QStringLiteral("vt_v_mv_cpte");

// The columns every report keeps, first and in this order.
bool esFija(const QString& columna)
{
    // Names taken from a split list can carry blanks, so " fecha " counts as fixed just as "FECHA"
    // does.
    const QString c = columna.trimmed();
    return igual(c, "TC") || igual(c, "IDCOMPROBANTE") || igual(c, "FECHA");
}

} // namespace

// The button's caption is the only record of whether the panel is open, so each branch must leave
// the opposite caption behind. Any text other than kVerConfiguracion takes the hiding branch.
void FrmLup::CmdConfigurar_Click()
{
    if (CmdConfigurar->text() == kVerConfiguracion) {
        FrmConfiguracion->show();
        FrmConfiguracion->raise();
        CargarLstConfig();
        CmdConfigurar->setText(kOcultarConfiguracion);
    } else {
        FrmConfiguracion->hide();
        CmdConfigurar->setText(kVerConfiguracion);
    }
}

// Rebuilds the panel from the database. The first two lists are emptied before the query, so a
// failed read leaves them blank, whereas the chosen columns are dropped only once the view has
// been read. Callers that need the chosen columns must collect them first.
void FrmLup::CargarLstConfig()
{
    LstConfig->clear();
    lstTodos->clear();
    try {
        // One row is enough, as only the field names are used; a view without rows offers no
        // columns.
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(QStringLiteral("Select top 1 * from ") + kVistaConfiguracion);
        if (!rs.Eof()) {
            const QStringList columnas = rs.FieldNames();
            // Starts at 1, so the view's first column is never offered.
            for (int i = 1; i < columnas.size(); ++i) {
                const QString& c = columnas[i];
                if (igual(c, "NROORDENDETRABAJO") || igual(c, "PRCOSTO")) { continue; }
                auto* item = new QListWidgetItem(c, lstTodos);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(esFija(c) ? Qt::Checked : Qt::Unchecked);
            }
        }
        lstSeleccionado->clear();
        LstConfig->addItems(configuraciones::Nombres(suite::Conexion().ConexionAdo()));
    } catch (const std::exception& e) {
        dialogs::MsgBox(QStringLiteral("No se pudieron leer las columnas y configuraciones: ") + base::errFromException(e).Description,
                   dialogs::vbExclamation, kAviso);
    }
}

// Shows the columns of the last report query as the chosen ones. The list of available columns is
// left empty, so cmdAgregar_Click finds no ticks until CargarLstConfig or another load fills it
// again.
void FrmLup::CargarCampos()
{
    lstTodos->clear();
    lstSeleccionado->clear();
    lstSeleccionado->addItems(m_informe.CamposSelect().split(QLatin1Char(',')));
}

// Checks everything against the view's columns before writing. A blank name saves nothing but
// still reloads the lists and clears the boxes below; a rejected or failed save returns early and
// keeps what was typed.
void FrmLup::CmdGuardaBorrador_Click()
{
    const QString nombre = base::Trim(TxtConfig->text());
    if (!nombre.isEmpty()) {
        QStringList columnas;
        // Copied now because CargarLstConfig, further down, empties this list.
        for (int i = 0; i < lstSeleccionado->count(); ++i) { columnas << lstSeleccionado->item(i)->text(); }
        configuraciones::Textos t{TxtFiltro->text(), TxtTotalizar->text(), TxtAgrupar->text(), TxtAgrupar2->text(), TxtOrdenar->text()};
        // Holds the first problem found: each later check runs only while it is empty, so the user
        // is told one reason at a time.
        QString problema;
        // Counted after trimming: 37 characters pass, 38 are refused.
        if (nombre.size() > 37) { problema = QStringLiteral("el nombre puede tener hasta 37 caracteres"); }
        try {
            const QStringList vista = columnasVista(kVistaConfiguracion);
            if (problema.isEmpty() && !base::Trim(t.condicion).isEmpty()) { problema = ProblemaCondicion(t.condicion, vista); }
            // The chosen list can also hold names read from a saved configuration by LeerCampos,
            // so membership in the present view is not a given.
            for (const QString& c : columnas) {
                if (problema.isEmpty() && !EsColumna(c, vista)) {
                    problema = QStringLiteral("«%1» no es una columna de la vista").arg(base::Trim(c));
                }
            }
            for (const QString* l : {&t.agrupar, &t.agrupar2, &t.totalizar}) {
                if (problema.isEmpty()) { problema = ProblemaListaColumnas(*l, vista); }
            }
            // The sort list is checked in its own form, apart from the three plain column lists
            // above.
            if (problema.isEmpty()) { problema = ProblemaListaColumnas(t.ordenar, vista, FormaLista::Orden); }
            if (!problema.isEmpty()) {
                dialogs::MsgBox(QStringLiteral("La configuración no se guardó: ") + problema + QLatin1Char('.'), dialogs::vbExclamation, kAviso);
                return;
            }
            configuraciones::Guardar(nombre, columnas, t);
        } catch (const std::exception& e) {
            // Nothing was written; what the user typed stays for another try.
            dialogs::MsgBox(QStringLiteral("No se pudo guardar la configuración: ") + base::errFromException(e).Description, dialogs::vbExclamation, kAviso);
            return;
        }
    }
    CargarLstConfig();
    llenarCmbConfig();
    for (QLineEdit* t : {TxtAgrupar, TxtAgrupar2, TxtTotalizar, TxtConfig, TxtOrdenar}) { t->clear(); }
}

// Brings a saved configuration into the panel and puts its condition in force for the next report
// query. With no saved columns it returns at once, leaving the panel and the current condition
// untouched.
void FrmLup::LeerCampos()
{
    const configuraciones::Leida l = configuraciones::Leer(TxtConfig->text());
    if (l.columnas.isEmpty() || l.columnas == QLatin1String("|")) { return; }
    lstSeleccionado->clear();
    lstSeleccionado->addItems(configuraciones::ItemsColumnas(l.columnas));
    // Resets the ticks to the fixed columns first; otherwise those of the previously read
    // configuration would remain among the new ones.
    CmdNada_Click();
    for (int i = 0; i < lstSeleccionado->count(); ++i) {
        const QString elegido = lstSeleccionado->item(i)->text();
        for (int j = 0; j < lstTodos->count(); ++j) {
            // Letter case is ignored, so a saved "Fecha" ticks "FECHA". A saved column missing
            // from the available list stays chosen without a tick.
            if (lstTodos->item(j)->text().compare(elegido, Qt::CaseInsensitive) == 0) {
                lstTodos->item(j)->setCheckState(Qt::Checked);
                break;
            }
        }
    }
    TxtFiltro->setText(l.textos.condicion);
    // Cleared before the check, so an empty or rejected condition leaves none in force instead of
    // the previous configuration's.
    m_informe.setWhereConfig(QString());
    if (!l.textos.condicion.isEmpty()) {
        QString problema;
        try {
            problema = ProblemaCondicion(l.textos.condicion, columnasVista(kVistaConfiguracion));
        } catch (const std::exception& e) {
            // Failing to read the columns counts as a problem too, so an unchecked condition is
            // not applied.
            problema = base::errFromException(e).Description;
        }
        // A condition that cannot run is shown for correction and never used.
        if (problema.isEmpty()) {
            m_informe.setWhereConfig(l.textos.condicion);
        } else {
            dialogs::MsgBox(QStringLiteral("La condición de la configuración no se aplicará: ") + problema + QLatin1Char('.'),
                       dialogs::vbExclamation, kAviso);
        }
    }
    TxtAgrupar->setText(l.textos.agrupar);
    TxtAgrupar2->setText(l.textos.agrupar2);
    TxtTotalizar->setText(l.textos.totalizar);
    TxtOrdenar->setText(l.textos.ordenar);
}

// The error text is held back until both name lists are reloaded, so they show what is stored
// whether or not the deletion succeeded.
void FrmLup::CmdVaciar_Click()
{
    QString error;
    try {
        configuraciones::Borrar(TxtConfig->text());
    } catch (const std::exception& e) {
        error = base::errFromException(e).Description;
    }
    CargarLstConfig();
    llenarCmbConfig();
    if (!error.isEmpty()) { dialogs::MsgBox(error, dialogs::vbOKOnly); }
}

// Changes ticks only; the chosen list follows when cmdAgregar_Click runs.
void FrmLup::cmdTodos_Click()
{
    for (int i = 0; i < lstTodos->count(); ++i) { lstTodos->item(i)->setCheckState(Qt::Checked); }
}

void FrmLup::CmdNada_Click()
{
    for (int i = 0; i < lstTodos->count(); ++i) {
        lstTodos->item(i)->setCheckState(esFija(lstTodos->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

// Rebuilds the chosen list from the ticks: the three fixed columns, then the others in the view's
// order. An arrangement made with cmdSubir_Click or cmdBajar_Click is lost.
void FrmLup::cmdAgregar_Click()
{
    lstSeleccionado->clear();
    lstSeleccionado->addItems({QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("FECHA")});
    for (int i = 0; i < lstTodos->count(); ++i) {
        const QListWidgetItem* item = lstTodos->item(i);
        // Fixed columns are skipped here because they were added above and would appear twice.
        if (item->checkState() == Qt::Checked && !esFija(item->text())) { lstSeleccionado->addItem(item->text()); }
    }
}

// Leaves only the fixed columns chosen. The ticks stay, so cmdAgregar_Click can bring the rest
// back.
void FrmLup::cmdQuitar_Click()
{
    lstSeleccionado->clear();
    lstSeleccionado->addItems({QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("FECHA")});
}

void FrmLup::cmdSubir_Click()
{
    const int i = lstSeleccionado->currentRow();
    // Rows 0 to 2 belong to the fixed columns, so row 3 is the highest a free column may reach.
    // With no current row the index is -1, and the first test stops before item(i) is read.
    if (i <= 0 || i == 3 || esFija(lstSeleccionado->item(i)->text())) { return; }
    // takeItem hands the item over to the caller, and inserting it again returns it to the list:
    // row 5 is taken out and put back at 4.
    QListWidgetItem* item = lstSeleccionado->takeItem(i);
    lstSeleccionado->insertItem(i - 1, item);
    lstSeleccionado->setCurrentRow(i - 1);
}

void FrmLup::cmdBajar_Click()
{
    const int i = lstSeleccionado->currentRow();
    // The last row cannot go down: with 6 rows, row 5 gives 6 >= 6 and returns.
    if (i < 0 || i + 1 >= lstSeleccionado->count() || esFija(lstSeleccionado->item(i)->text())) { return; }
    QListWidgetItem* item = lstSeleccionado->takeItem(i);
    lstSeleccionado->insertItem(i + 1, item);
    lstSeleccionado->setCurrentRow(i + 1);
}

} // namespace analysis
