#pragma once

#include <QString>

namespace lookups {

// The settings an entity search works with.
struct OpcionesConsultaLike {
    long Tope = 1000;                       // row limit (TopConsArt; 1000 when missing, not a number or 0)
    bool ConImagen = false;                 // ConsultaArticuloConImagen is "SI": articles show their image path
    bool UsaConsultaLike = false;           // UsaConsultaLIKE is "SI": articles searched anywhere in the text
    bool ExigeClaveArticulos = false;       // an article search needs a text
    QString TituloClientes;                 // box captions that count as no search text
    QString TituloProveedores;
};

// What one entity search shows.
struct ConsultaLikePreparada {
    QString Aviso;              // a box shown first ("Aviso al Operador"); empty: none
    int EstiloAviso = 0;
    QString Sql;                // the SELECT the lookup dialog lists; empty: no dialog
    QString CampoClave;         // the column whose value is chosen
    bool ConColumnas = false;   // the lookup's column collection is handed on (articles, recipients)
    bool LeerEleccion = false;  // the choice is read back into Codigo
    bool Destinatario = false;  // the choice is a recipient's Id, cut into client, code and branch
};

// The settings of the entity searches: TopConsArt, ConsultaArticuloConImagen and
// UsaConsultaLIKE from the settings table, the rest from the loaded settings.
OpcionesConsultaLike LeerOpcionesConsultaLike();

// The working condition joined with the extra condition of the view's record in the
// definitions file (" and " between two non-blank ones). A view without a record
// first gets its cattle-lot definition when it is one (CrearConsultasTropa). A
// missing definitions file changes nothing.
QString CondicionConDefinicion(const QString& VistaDefinicion, const QString& Condicion);

// The search of one kind of master data (chosen by the view, letter case ignored):
// columns from the definitions file, the search text as a LIKE pattern (a quoted
// literal) on the kind's search column, the working condition and the kind's own
// filter. A Texto equal to a box caption is emptied; the article search anywhere
// in the text turns its blanks into "%".
ConsultaLikePreparada ArmarConsultaLike(const QString& Vista, QString& Texto, bool SoloActivos,
                                        const QString& Condicion, const OpcionesConsultaLike& opciones);

// Opens the lookup dialog over one kind of master data (clients, suppliers,
// articles, contacts, accounts, streets, localities, recipients, mail events,
// cattle lots or any other view) filtered by the text the user typed, and hands
// back the key of the chosen row in Codigo (trimmed; empty when nothing was
// chosen). A chosen recipient also fills Cliente and Sucursal and empties
// Adicional. Reservado is not read. Errors go to InformarError.
void SubConsultaLike(const QString& Vista, QString& Texto, QString& Codigo, long Reservado, bool SoloActivos,
                     const QString& Condicion, QString& Sucursal, QString& Adicional, QString& Cliente);

} // namespace lookups
