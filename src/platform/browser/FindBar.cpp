/*
 * Turns typing, buttons and keys into findRequested signals with a direction, and shows the
 * outcome that the owner reports back through setResult. Esc and the close button both end in
 * close(), whose closed signal lets the owner drop its highlight. Keys are caught by an event
 * filter on the edit, because the edit holds the focus while the user types.
 */
#include "platform/browser/FindBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace browser {

FindBar::FindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("findBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("Buscar:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txtBuscar"));
    label->setBuddy(m_edit);
    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("cmdAnterior"));
    previous->setText(QStringLiteral("Anterior"));
    previous->setToolTip(QStringLiteral("Anterior (Mayús+Intro)"));
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("cmdSiguiente"));
    next->setText(QStringLiteral("Siguiente"));
    next->setToolTip(QStringLiteral("Siguiente (Intro)"));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("lblResultado"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("cmdCerrarBusqueda"));
    close->setText(QStringLiteral("Cerrar"));
    close->setToolTip(QStringLiteral("Cerrar (Esc)"));
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_result);
    layout->addWidget(close);

    // Searches forward on each change, also when the text becomes empty, so that the receiver can
    // clear the old highlight.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) { emit findRequested(t, false); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(m_edit->text(), false); });
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(m_edit->text(), true); });
    connect(close, &QToolButton::clicked, this, &FindBar::close);
    m_edit->installEventFilter(this);
    // A child hidden explicitly stays hidden when its parent is shown, so the bar appears only
    // through open().
    hide();
}

QString FindBar::text() const { return m_edit->text(); }

void FindBar::open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // Selected so that typing replaces the text of the last search.
    m_edit->selectAll();
}

void FindBar::close()
{
    // A second close() emits no second closed. isHidden() asks about the bar itself, so a bar
    // opened in a window not yet on screen can still be closed.
    if (isHidden()) { return; }
    hide();
    setResult(0, 0);
    emit closed();
}

void FindBar::setResult(int activeMatch, int matches)
{
    m_active = activeMatch;
    m_matches = matches;
    // No text means no search, so the label stays blank instead of reporting no matches;
    // setResult(2, 7) with a text shows "2 de 7".
    if (m_edit->text().isEmpty()) {
        m_result->clear();
    } else if (matches == 0) {
        m_result->setText(QStringLiteral("Sin coincidencias"));
    } else {
        m_result->setText(QStringLiteral("%1 de %2").arg(activeMatch).arg(matches));
    }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Esc belongs to the bar while it has the focus, not to a shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                // Accepting the override makes Qt send Esc on as an ordinary key press, which the
                // branch below turns into close().
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Escape:
                close();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit findRequested(m_edit->text(), key->modifiers().testFlag(Qt::ShiftModifier));
                // Consumed here, so the edit never handles the key itself.
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace browser
