#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace sending {

// The small notification window of unattended FTP runs: a tool window with a
// title line, an information line and a progress bar, shown beside the taskbar
// by MostrarNotificacion. One shared instance (DefaultInstance).
class FrmNotificacionRecepcioon : public QWidget {
    Q_OBJECT
public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);

    QLabel* LblTitulo;
    QLabel* LblInfo;
    QProgressBar* pb;

    // Sets the caption, then the title, then the information line; then reports
    // Rotulado. The labels are painted when the caller next lets events run (an
    // unattended run does so between files and during transfers): a run of many
    // small files is not spent painting each label of each file at once.
    void Rotular(const QString& caption, const QString& titulo, const QString& info);
    // Only the information line.
    void RotularInfo(const QString& info);

signals:
    void Rotulado();
};

} // namespace sending
