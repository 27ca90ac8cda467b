/*
 * Lets the user tick and reorder the columns of a grid in a modal dialog. Data goes in and out
 * through strings: Cargar turns gCampos and gCamposSel into list entries, and Aplicar rebuilds
 * gCamposSel, gOrdinalSel and gCamposOrden from them. Cargar therefore has to run after the
 * strings are filled and before the dialog is used. The last column is the key: it is held in
 * CampoFijo, outside the list, and added again at the end.
 */
#include "grid/FrmCampos.h"

#include "grid/GrillaFlex.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace grid {

namespace {

int px(int twips) { return twips / TwipsPorPixel; }

QString sinCorchetes(QString t) { return t.remove(u'[').remove(u']'); }

} // namespace

FrmCampos::FrmCampos(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    setModal(true);
    setFixedSize(px(3645), px(3180));
    Label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(75), px(60), px(3360), px(255));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    Label2 = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(px(60), px(375), px(3500), px(225));
    LstLista = new QListWidget(this);
    LstLista->setObjectName(QStringLiteral("LstLista"));
    LstLista->setGeometry(px(120), px(600), px(3375), px(2175));
    auto imagen = [this](const char* nombre, QStyle::StandardPixmap icono, const char* tip, QRect lugar) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(lugar);
        return b;
    };
    ImgSube = imagen("ImgSube", QStyle::SP_ArrowUp, "Subir", QRect(px(120), px(2880), px(240), px(240)));
    ImgBaja = imagen("ImgBaja", QStyle::SP_ArrowDown, "Bajar", QRect(px(405), px(2880), px(240), px(240)));
    ImgCancelar = imagen("ImgCancelar", QStyle::SP_TitleBarCloseButton, "Cerrar", QRect(px(3210), 0, px(300), px(300)));
    CmdAll = new QPushButton(QStringLiteral("Todos"), this);
    CmdAll->setObjectName(QStringLiteral("CmdAll"));
    CmdAll->setGeometry(px(720), px(2820), px(975), px(315));
    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setObjectName(QStringLiteral("CmdAplica"));
    CmdAplica->setGeometry(px(1800), px(2820), px(1575), px(315));
    // Enter in the dialog presses this button.
    CmdAplica->setDefault(true);
    connect(ImgSube, &QToolButton::clicked, this, &FrmCampos::Subir);
    connect(ImgBaja, &QToolButton::clicked, this, &FrmCampos::Bajar);
    connect(ImgCancelar, &QToolButton::clicked, this, &FrmCampos::Cerrar);
    connect(CmdAll, &QPushButton::clicked, this, &FrmCampos::Todos);
    connect(CmdAplica, &QPushButton::clicked, this, &FrmCampos::Aplicar);
}

void FrmCampos::Cargar()
{
    cancelar = false;
    LstLista->clear();
    // The chosen columns first, ticked, in their order; the key (last) is left out.
    QStringList elegidas;
    if (!gCamposSel.trimmed().isEmpty()) {
        const QStringList items = gCamposSel.split(u',');
        // Stops one short of the end: "[A], [B], [K]" gives A and B, and K is left for the loop
        // below.
        for (int i = 0; i + 1 < items.size(); ++i) {
            const QString nombre = items[i].trimmed();
            if (nombre.isEmpty()) { continue; }
            elegidas << nombre;
            auto* item = new QListWidgetItem(sinCorchetes(nombre).trimmed(), LstLista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    // Then the others, unticked, in the grid's order.
    QString resto = gCampos;
    while (!resto.trimmed().isEmpty()) {
        const qsizetype b = resto.indexOf(u'|');
        const QString nombre = b < 0 ? resto : resto.left(b);
        // Names are compared with their brackets still on, so both strings must write a column the
        // same way. The key is not among elegidas, so it is added here and, when last in gCampos,
        // ends the list.
        if (!elegidas.contains(nombre.trimmed())) {
            auto* item = new QListWidgetItem(sinCorchetes(nombre), LstLista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        resto = b < 0 ? QString() : resto.mid(b + 1);
    }
    // The string is used up; another Cargar needs it filled again.
    gCampos.clear();
    if (LstLista->count() > 0) {
        // Takes the key out of the list, so it can be neither unticked nor moved. Its brackets are
        // already gone; Aplicar puts them back.
        CampoFijo = LstLista->item(LstLista->count() - 1)->text();
        delete LstLista->takeItem(LstLista->count() - 1);
    } else {
        CampoFijo.clear();
    }
}

// With A ticked, B unticked, C ticked and key K, the results are "[A], [C], [K]" in gCamposSel,
// "1|3|" in gOrdinalSel and "[A], [B], [C], [K]" in gCamposOrden.
void FrmCampos::Aplicar()
{
    cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    gCamposOrden.clear();
    for (int i = 0; i < LstLista->count(); ++i) {
        const QListWidgetItem* item = LstLista->item(i);
        const QString nombre = u'[' + item->text() + u']';
        if (item->checkState() == Qt::Checked) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + nombre;
            if (!gOrdinalSel.isEmpty()) { gOrdinalSel += u'|'; }
            // Ordinals count from 1 and follow the order in the list as the user left it.
            gOrdinalSel += QString::number(i + 1);
        }
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + nombre;
    }
    // With nothing ticked, gCamposSel stays empty instead of holding the key alone.
    if (!gCamposSel.trimmed().isEmpty()) { gCamposSel += QStringLiteral(", [") + CampoFijo + u']'; }
    gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + CampoFijo + u']';
    if (!gOrdinalSel.isEmpty()) { gOrdinalSel += u'|'; }
    accept();
}

// Ticks every entry and applies at once, which closes the dialog.
void FrmCampos::Todos()
{
    for (int i = 0; i < LstLista->count(); ++i) { LstLista->item(i)->setCheckState(Qt::Checked); }
    Aplicar();
}

void FrmCampos::Subir() { mover(-1); }

void FrmCampos::Bajar() { mover(1); }

void FrmCampos::mover(int desplazamiento)
{
    const int p = LstLista->currentRow();
    // A row can be current without being selected; only a selected one moves.
    if (p < 0 || !LstLista->currentItem()->isSelected()) { return; }
    const int destino = p + desplazamiento;
    // The first entry cannot go up nor the last one down.
    if (destino < 0 || destino >= LstLista->count()) { return; }
    // The entry keeps its tick where it goes.
    QListWidgetItem* item = LstLista->takeItem(p);
    // Taking the entry out shortens the list, yet destino still fits: moving A down in A, B, C
    // leaves B, C, and inserting at 1 gives B, A, C. The list owns the item again from here.
    LstLista->insertItem(destino, item);
    // The moved entry stays current, so repeated clicks carry it further.
    LstLista->setCurrentItem(item);
}

void FrmCampos::Cerrar()
{
    cancelar = true;
    reject();
}

// QDialog would reject on Esc by itself but without setting cancelar, so the key goes through
// Cerrar.
void FrmCampos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cerrar();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace grid
