#pragma once

// The grid of the paged grid control in the shape its code drives: cells by
// row and column with row 0 the header row and column 0 the fixed column of
// record numbers, a current cell with its own colour and bold, widths in twips,
// and the grid's events with their arguments by reference (a key code the host
// sets to 0 is not handled further). A table view over a model that holds one
// page of text.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QTableView>

#include <vector>

namespace grid {

constexpr int TwipsPorPixel = 15;

class ModeloFlex : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int filas() const { return m_filas; }
    int columnas() const { return m_columnas; }
    void redimensionar(int filas, int columnas);
    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString& texto);
    // Every cell emptied and every cell format dropped; the size stays.
    void limpiar();
    // Header row and data rows at once (row 0 = nombres, from column 1).
    void cargar(const QStringList& nombres, std::vector<QStringList>&& filas);

    // Column 0 of rows 1.. at once (the record numbers), one change notice for all.
    void setColumnaFija(const QStringList& textos);
    // The background of cells 1.. of a row, without a notice per cell; avisarFilas() tells the view once.
    void setFondoFila(int fila, const QColor& color);
    void avisarFilas();

    QColor fondo(int fila, int columna) const;
    void setFondo(int fila, int columna, const QColor& color);
    bool negrita(int fila, int columna) const;
    void setNegrita(int fila, int columna, bool negrita);

private:
    struct Formato {
        QColor fondo;
        bool negrita = false;
    };
    static quint64 clave(int f, int c) { return (quint64(quint32(f)) << 32) | quint32(c); }
    void avisarCambio(int fila, int columna);

    int m_filas = 2;
    int m_columnas = 2;
    std::vector<QString> m_celdas = std::vector<QString>(4);
    QHash<quint64, Formato> m_formatos;
};

class GrillaFlex : public QTableView {
    Q_OBJECT
public:
    explicit GrillaFlex(QWidget* parent = nullptr);

    ModeloFlex* modelo() const { return m_modelo; }

    int Rows() const { return m_modelo->filas(); }
    void setRows(int filas);
    int Cols() const { return m_modelo->columnas(); }
    void setCols(int columnas);
    QString TextMatrix(int fila, int columna) const { return m_modelo->texto(fila, columna); }
    void setTextMatrix(int fila, int columna, const QString& texto) { m_modelo->setTexto(fila, columna, texto); }
    void Clear();

    // The current cell; row 0 is the header row.
    int Row() const { return m_fila; }
    void setRow(int fila);
    int Col() const { return m_columna; }
    void setCol(int columna);
    QColor CellBackColor() const { return m_modelo->fondo(m_fila, m_columna); }
    void setCellBackColor(const QColor& color) { m_modelo->setFondo(m_fila, m_columna, color); }
    bool CellFontBold() const { return m_modelo->negrita(m_fila, m_columna); }
    void setCellFontBold(bool negrita) { m_modelo->setNegrita(m_fila, m_columna, negrita); }

    // Widths in twips; column 0 is the fixed column.
    int ColWidth(int columna) const;
    void setColWidth(int columna, int twips);
    // The width of a text in the grid's font, in twips.
    int TextWidth(const QString& texto) const;

signals:
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void EnterCell();
    void LeaveCell();
    void KeyDown(int& keyCode, int& shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int& shift);
    void MouseDown(int& button, int& shift, float& x, float& y);
    void RowColChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void cambiarCelda(int fila, int columna);
    bool teclaDeOtroControl() const;

    ModeloFlex* m_modelo;
    int m_fila = 0;
    int m_columna = 1;
    bool m_moviendo = false;
};

// Key codes of the platform the grid's events speak (Enter 13, Page Up 33 ...); 0 for other keys.
int CodigoTecla(int qtKey);
int EstadoMayusculas(Qt::KeyboardModifiers modificadores);

} // namespace grid
