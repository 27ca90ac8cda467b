#include "support/MedidaRotulos.h"

#include "platform/skin/Aspecto.h"
#include "platform/skin/EstiloVentanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <climits>
#include <cstdio>

namespace rotulos {

namespace {

int g_medidos = 0;

QString nombre(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// "&Aceptar" is shown "Aceptar", "&&" as one "&".
QString sinMnemonico(QString t)
{
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    return t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// A list item may carry a value past a long run of blanks, out of sight on purpose
// (the state list keeps each state's code there): in a view that cuts what does not
// fit, only what comes before is read.
QString parteVisible(const QString& t)
{
    static const QRegularExpression cola(QStringLiteral("\\s{3,}\\S+\\s*$"));
    QString v = t;
    v.remove(cola);
    return v;
}

// The text inside the web views and the pieces of compound controls (the line edit
// of a combo box) are not captions.
bool dentroDeNavegador(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (QString::fromLatin1(p->metaObject()->className()).contains(QLatin1String("WebEngine"))) { return true; }
    }
    return false;
}

// What a text needs in a room of the given width: on one line, or word-wrapped when the
// control wraps (the programs' style wraps a caption that does not fit on one line, as
// the layouts expect; another style cuts it).
QSize necesita(const QFontMetrics& fm, const QString& texto, int ancho, bool envuelve, int alineacion = Qt::AlignLeft)
{
    const QRect una = fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), alineacion, texto);
    envuelve = envuelve && dynamic_cast<const skin::EstiloVentanas*>(QApplication::style()) != nullptr;
    if (!envuelve || una.width() <= ancho) { return una.size(); }
    return fm.boundingRect(QRect(0, 0, std::max(ancho, 1), INT_MAX / 4), alineacion | Qt::TextWordWrap, texto).size();
}

class Medidor {
public:
    explicit Medidor(QWidget* ventana) : m_ventana(ventana) {}

    QList<Recorte> recortes;

    void medir(QWidget* w, const QString& texto, QSize lugar, bool envuelve, int alineacion = Qt::AlignLeft)
    {
        if (texto.trimmed().isEmpty()) { return; }
        ++g_medidos;
        comprobarLetra(w, texto);
        const QSize n = necesita(w->fontMetrics(), texto, lugar.width(), envuelve, alineacion);
        // LUPARIO_ROTULOS_INFORME=1 lists every text measured, to compare faces.
        static const bool informe = qEnvironmentVariableIntValue("LUPARIO_ROTULOS_INFORME") != 0;
        if (informe) {
            std::printf("medida\t%s\t%s\t%s\t%d\t%d\t%d\t%d\n", qPrintable(nombre(m_ventana)), qPrintable(nombre(w)),
                        qPrintable(texto), n.width(), lugar.width(), n.height(), lugar.height());
        }
        if (n.width() > lugar.width()) {
            recortes << Recorte{nombre(m_ventana), nombre(w), texto, n.width(), lugar.width(), false, {}, {}};
        } else if (n.height() > lugar.height()) {
            recortes << Recorte{nombre(m_ventana), nombre(w), texto, n.height(), lugar.height(), true, {}, {}};
        }
    }

    void etiqueta(QLabel* l)
    {
        if (l->text().isEmpty() || l->pixmap().cacheKey() != 0) { return; }
        QString texto = l->text();
        const bool rico = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
        if (rico) {
            QTextDocument d;
            d.setHtml(texto);
            texto = d.toPlainText();
        }
        if (l->buddy()) { texto = sinMnemonico(texto); }
        QRect lugar = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0) { lugar.setLeft(lugar.left() + l->indent()); }
        const int propio = lugar.width();
        // A label sized to its text can still run under the next control of its row or
        // past its frame: the room ends there.
        if (QWidget* padre = l->parentWidget(); padre && (l->alignment() & Qt::AlignLeft)) {
            const QRect enPadre = lugar.translated(l->pos());
            int derecha = std::min(enPadre.right(), padre->contentsRect().right());
            for (QWidget* otro : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (otro == l || !otro->isVisible() || otro->isWindow()) { continue; }
                const QRect g = otro->geometry();
                const bool enLaFila = g.top() < enPadre.bottom() && g.bottom() > enPadre.top();
                if (enLaFila && g.left() > enPadre.left() && g.left() <= derecha) { derecha = g.left() - 1; }
            }
            lugar.setRight(lugar.right() - (enPadre.right() - derecha));
        }
        // Plain text is painted by the style, which wraps it inside the label's own rectangle.
        const bool envuelve = l->wordWrap() || (!rico && lugar.width() == propio);
        medir(l, texto, lugar.size(), envuelve, int(l->alignment() & Qt::AlignHorizontal_Mask));
    }

    void boton(QAbstractButton* b)
    {
        const QString texto = sinMnemonico(b->text());
        QStyle* s = b->style();
        QSize lugar;
        if (auto* pb = qobject_cast<QPushButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(pb);
            o.text = pb->text();
            o.icon = pb->icon();
            o.iconSize = pb->iconSize();
            if (pb->isFlat()) { o.features |= QStyleOptionButton::Flat; }
            if (pb->isDefault()) { o.features |= QStyleOptionButton::DefaultButton; }
            if (pb->autoDefault()) { o.features |= QStyleOptionButton::AutoDefaultButton; }
            if (pb->menu()) { o.features |= QStyleOptionButton::HasMenu; }
            lugar = s->subElementRect(QStyle::SE_PushButtonContents, &o, pb).size();
            if (!pb->icon().isNull()) { lugar.rwidth() -= pb->iconSize().width() + 4; }
        } else if (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) {
            const bool opcion = qobject_cast<QRadioButton*>(b) != nullptr;
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            o.icon = b->icon();
            o.iconSize = b->iconSize();
            lugar = s->subElementRect(opcion ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b).size();
            if (!b->icon().isNull()) { lugar.rwidth() -= b->iconSize().width() + 4; }
        } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
            if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull()) { return; }
            QStyleOptionToolButton o;
            o.initFrom(tb);
            o.text = tb->text();
            o.icon = tb->icon();
            o.iconSize = tb->iconSize();
            o.toolButtonStyle = tb->toolButtonStyle();
            o.subControls = QStyle::SC_ToolButton;
            if (tb->autoRaise()) { o.state |= QStyle::State_AutoRaise; }
            // The caption's room as the style lays it out: inside the frame, beside or under the icon.
            const int marco = s->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, tb);
            lugar = tb->size() - QSize(2 * marco, 2 * marco);
            const bool conIcono = !tb->icon().isNull() && tb->toolButtonStyle() != Qt::ToolButtonTextOnly;
            if (conIcono && tb->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) { lugar.rheight() -= tb->iconSize().height() + 4; }
            if (conIcono && tb->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) { lugar.rwidth() -= tb->iconSize().width() + 4; }
        } else {
            return;
        }
        medir(b, texto, lugar, true, qobject_cast<QToolButton*>(b) || qobject_cast<QPushButton*>(b) ? Qt::AlignHCenter : Qt::AlignLeft);
    }

    void marco(QGroupBox* g)
    {
        if (g->title().isEmpty()) { return; }
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) { o.subControls |= QStyle::SC_GroupBoxCheckBox; }
        const QRect rotulo = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        // The caption starts where the style puts it and must end before the frame's far corner.
        const int lugar = g->width() - 2 * std::max(rotulo.left(), 0);
        medir(g, sinMnemonico(g->title()), QSize(lugar, g->height()), false);
    }

    void lista(QListView* v)
    {
        QAbstractItemModel* m = v->model();
        if (!m) { return; }
        const int margen = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        for (int f = 0; f < m->rowCount(v->rootIndex()); ++f) {
            const QModelIndex i = m->index(f, v->modelColumn(), v->rootIndex());
            if (v->isRowHidden(f)) { continue; }
            const QRect r = v->visualRect(i);
            int ancho = std::min(r.right(), v->viewport()->width() - 1) - std::max(r.left(), 0) + 1 - margen;
            if (i.data(Qt::CheckStateRole).isValid()) {
                ancho -= v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 2 * (margen / 2);
            }
            if (!i.data(Qt::DecorationRole).isNull()) { ancho -= v->iconSize().width() + margen / 2; }
            // A view that shortens a text too wide with an ellipsis does so on the whole text.
            const QString texto = i.data(Qt::DisplayRole).toString();
            medir(v, v->textElideMode() == Qt::ElideNone ? parteVisible(texto) : texto, QSize(ancho, r.height()), false);
        }
    }

    void combo(QComboBox* c)
    {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        medir(c, c->currentText(), campo.size(), false);
    }

    // The column captions of a table.
    void cabecera(QHeaderView* h)
    {
        QAbstractItemModel* m = h->model();
        if (!m || h->orientation() != Qt::Horizontal) { return; }
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) { continue; }
            const QString texto = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            medir(h, texto, QSize(h->sectionSize(c) - margen, h->height()), false, Qt::AlignHCenter);
        }
    }

    // The month's grid must show its six weeks and its headings whole.
    void calendario(QCalendarWidget* cal)
    {
        auto* vista = cal->findChild<QTableView*>();
        if (!vista || !vista->model()) { return; }
        QAbstractItemModel* m = vista->model();
        const QSize visor = vista->viewport()->size();
        for (int f = 0; f < m->rowCount(); ++f) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(f, c);
                const QString texto = i.data(Qt::DisplayRole).toString();
                if (texto.isEmpty()) { continue; }
                const QRect r = vista->visualRect(i);
                // Below or beside the view's bottom or right edge, the cell is cut.
                const QRect vista0(QPoint(0, 0), visor);
                const QRect visible = r.intersected(vista0);
                medir(vista, texto, visible.size(), false, Qt::AlignHCenter);
                if (visible.height() < r.height()) {
                    recortes << Recorte{nombre(m_ventana), nombre(cal) + QStringLiteral(" fila %1").arg(f), texto,
                                        r.height(), visible.height(), true, {}, {}};
                }
            }
        }
    }

private:
    // Once per control: measured in another face, its widths prove nothing.
    void comprobarLetra(QWidget* w, const QString& texto)
    {
        if (m_letraVista.contains(w)) { return; }
        m_letraVista.insert(w);
        const QString prevista = skin::FamiliaInstalada(w->font().family());
        const QString resuelta = skin::FamiliaResuelta(w->font());
        if (resuelta.compare(prevista, Qt::CaseInsensitive) != 0) {
            Recorte r{nombre(m_ventana), nombre(w), texto, 0, 0, false, {}, {}};
            r.letra = resuelta;
            r.prevista = prevista;
            recortes << r;
        }
    }

    QWidget* m_ventana;
    QSet<const QWidget*> m_letraVista;
};

} // namespace

QString Recorte::describir() const
{
    if (!letra.isEmpty()) {
        return QStringLiteral("%1 / %2: \"%3\" se mide con la letra %4, no con %5 (¿falta instalar %5?)")
            .arg(ventana, control, texto, letra, prevista);
    }
    return QStringLiteral("%1 / %2: \"%3\" %4 %5 px, lugar %6 px")
        .arg(ventana, control, texto, alto ? QStringLiteral("alto") : QStringLiteral("ancho"))
        .arg(ancho)
        .arg(lugar);
}

QList<Recorte> Recortes(QWidget* ventana)
{
    g_medidos = 0;
    Medidor m(ventana);
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != ventana || dentroDeNavegador(w)) { continue; }
        if (auto* cal = qobject_cast<QCalendarWidget*>(w)) {
            m.calendario(cal);
            continue;
        }
        // The calendar's own grid is measured as a whole above; its buttons as buttons.
        if (qobject_cast<QTableView*>(w) && qobject_cast<QCalendarWidget*>(w->parentWidget())) { continue; }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            m.etiqueta(l);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            m.boton(b);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            m.marco(g);
        } else if (auto* v = qobject_cast<QListView*>(w)) {
            // A combo box's pop-up list is measured when it is open, not here.
            if (!qobject_cast<QComboBox*>(v->parentWidget())) { m.lista(v); }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            m.combo(c);
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            m.cabecera(h);
        }
    }
    return m.recortes;
}

QList<Recorte> RecortesNoPrevistos(QWidget* ventana, const QList<Excepcion>& previstas)
{
    QList<Recorte> quedan;
    for (const Recorte& r : Recortes(ventana)) {
        const bool prevista = r.letra.isEmpty() && std::any_of(previstas.begin(), previstas.end(), [&](const Excepcion& e) {
            return e.ventana == r.ventana && e.control == r.control && (e.texto.isEmpty() || e.texto == r.texto);
        });
        if (!prevista) { quedan << r; }
    }
    return quedan;
}

int TextosMedidos() { return g_medidos; }

} // namespace rotulos
