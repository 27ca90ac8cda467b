#pragma once

#include "suite/Buscador.h"

#include <QDialog>
#include <QTimer>

#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace ado {
class Connection;
}

namespace suite {

class ModeloBuscador;

// The window of a lookup. Controls: txtBuscar (the search; a pause in typing or
// Enter searches), grdResultados (the rows; Enter or a double click chooses),
// lblMas (shown when there are more rows than loaded), lblEstado, botones.
// Esc cancels. UI thread only.
class BuscadorDialogo : public QDialog {
    Q_OBJECT
public:
    BuscadorDialogo(ado::Connection& conexion, ConsultaBuscador consulta, QWidget* parent = nullptr);

    // The first load (and the initial search); throws RuntimeError when the rows cannot be read.
    void cargar();

    QString valorElegido() const { return m_valorElegido; }
    std::optional<QStringList> valoresElegidos() const { return m_valoresElegidos; }
    ModeloBuscador* modelo() const { return m_modelo; }
    bool hayMasFilas() const { return m_hayMas; }

    // Runs the search for the text in the box now (what Enter does while a search is pending).
    void buscarAhora();
    // Chooses the current row (with multiple choice, the selected rows) and closes.
    void elegir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void leer(const QString& busqueda);

    ado::Connection& m_conexion;
    ConsultaBuscador m_consulta;
    QLineEdit* m_buscar;
    QTableView* m_tabla;
    QLabel* m_mas;
    QLabel* m_estado;
    ModeloBuscador* m_modelo;
    QTimer m_espera;
    QStringList m_campos;
    QString m_ultimaBusqueda;
    bool m_cargado = false;
    bool m_hayMas = false;
    QList<int> m_ordenElegidas;
    QString m_valorElegido;
    std::optional<QStringList> m_valoresElegidos;
};

} // namespace suite
