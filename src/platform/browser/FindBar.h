#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace browser {

// The find bar under a page: the text to look for, previous and next, the
// count of matches, and Esc or the close button to leave it. It only asks;
// the browser searches. UI thread only.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString text() const;
    // Opens the bar with the text selected and the focus in it.
    void open();
    void close();

    // The outcome of the last search, shown in the bar: the active match
    // (1-based, 0 when none) and how many there are.
    void setResult(int activeMatch, int matches);
    int activeMatch() const { return m_active; }
    int matches() const { return m_matches; }

signals:
    void findRequested(const QString& text, bool backward);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QLabel* m_result = nullptr;
    int m_active = 0;
    int m_matches = 0;
};

} // namespace browser
