#pragma once

// The column chooser of the paged grid: the user ticks the columns the grid
// shows and orders them. Its whole interface is its public variables, which the
// grid fills before showing it and reads after it has hidden itself.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace grid {

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* parent = nullptr);

    // In: every column, each followed by "|", the key column last. Emptied by Cargar.
    QString gCampos;
    // In: the chosen columns ("[a], [b], KEY"); out: the ticked ones, then the key.
    QString gCamposSel;
    // In: one entry per chosen column; out: the 1-based positions of the ticked ones, each followed by "|".
    QString gOrdinalSel;
    // Out: every entry in list order, then the key.
    QString gCamposOrden;
    // Out: closed without applying.
    bool cancelar = false;

    // Fills the list from the variables (the load of the window).
    void Cargar();
    void Aplicar();
    void Todos();
    void Subir();
    void Bajar();
    void Cerrar();

    QListWidget* lista() const { return LstLista; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mover(int desplazamiento);

    QString CampoFijo;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* LstLista;
    QToolButton* ImgSube;
    QToolButton* ImgBaja;
    QPushButton* CmdAll;
    QPushButton* CmdAplica;
    QToolButton* ImgCancelar;
};

} // namespace grid
