#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace sending {

// The FTP status window: a progress bar and two lines of text that the FTP
// session writes while no unattended run is under way. Nothing shows it; its
// controls are there to be written. One shared instance (DefaultInstance).
class FrmMsg : public QWidget {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    QProgressBar* pb;
    QLabel* Label1;
    QLabel* lbllinea1;
};

} // namespace sending
