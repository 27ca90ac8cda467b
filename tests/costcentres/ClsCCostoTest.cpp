// The distribution of a whole entry: the lines found, the dialogs asked, the statements
// returned, and an entry saved with them.

#include "GuionCCosto.h"
#include "PruebaCCosto.h"

#include "costcentres/ClsCCosto.h"
#include "costcentres/SentenciasCCosto.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/LoteSentencias.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace costcentres;
using pruebaccosto::lineaAsiento;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString fila(const QString& cuenta, const QString& asiento, const QString& secuencia, const QString& ccosto,
             const QString& porcentaje, const QString& importe, const QString& dh = QStringLiteral("D"))
{
    return QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,Fecha,"
                          "MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES ('2024',%1,'%7','VTAS','   1',"
                          "'15/03/2024',3,'%2',%3,'%4',%5,%6)")
        .arg(asiento, cuenta, secuencia, ccosto, porcentaje, importe, dh);
}

void aceptarConF2(FrmConfirmaCCosto* d) { QTest::keyClick(d->FgCCosto, Qt::Key_F2); }
void cancelarConEsc(FrmConfirmaCCosto* d) { QTest::keyClick(d->FgCCosto, Qt::Key_Escape); }

// The messages shown since the last call, each as "title: text".
QStringList mensajes()
{
    QStringList r;
    for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) { r << m.title + QStringLiteral(": ") + m.text; }
    dialogs::MessageService::instance().clearShown();
    return r;
}

// A row of the dialog's grid as line|code|description|percentage|amount.
QString filaGrilla(FrmConfirmaCCosto* d, int f)
{
    QStringList celdas;
    for (int c = 0; c < 5; ++c) { celdas << d->distribucion().texto(f, c); }
    return celdas.join(u'|');
}

// Every key goes where the focus is: the open editor, else the grid.
void tecla(FrmConfirmaCCosto* d, Qt::Key k, int veces = 1)
{
    for (int i = 0; i < veces; ++i) { QTest::keyClick(d->txtEdit2->isVisible() ? static_cast<QWidget*>(d->txtEdit2) : d->FgCCosto, k); }
}

// Types the text into the current cell and confirms it with Enter.
void escribir(FrmConfirmaCCosto* d, const QString& texto)
{
    for (const QChar c : texto) {
        QTest::keyClicks(d->txtEdit2->isVisible() ? static_cast<QWidget*>(d->txtEdit2) : d->FgCCosto, QString(c));
    }
    QTest::keyClick(d->txtEdit2, Qt::Key_Return);
}

} // namespace

class DistribucionAsiento : public PruebaCCosto {
protected:
    using Teclas = std::function<void(FrmConfirmaCCosto*)>;
    struct Tecleado {
        QStringList vistos;   // the messages of the first F2
        QStringList celdas;   // the grid's rows when accepted
    };
    // The dialog of one line of the account 5102 (AD01 60 %, VE01 40 %, asked) for the
    // amount: teclear types on it and F2 accepts; when that is refused and corregir is
    // given, corregir types again and F2 accepts. The statements returned are stored, in
    // MV_ASIENTOSCCOSTO emptied first.
    Tecleado distribuirTecleando(const QString& linea, const Teclas& teclear, const Teclas& corregir = {})
    {
        ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
        dialogs::MessageService::instance().clearShown();
        ClsCCosto cls;
        Tecleado t;
        EXPECT_TRUE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), linea, 2)}));
        GuionCCosto guion({[&](FrmConfirmaCCosto* d) {
            teclear(d);
            QTest::keyClick(d->FgCCosto, Qt::Key_F2);
            t.vistos = mensajes();
            if (d->isVisible() && corregir) {
                corregir(d);
                QTest::keyClick(d->FgCCosto, Qt::Key_F2);
            }
            EXPECT_FALSE(d->isVisible()) << mensajes().join(u'\n').toStdString();
            for (int f = 0; f < d->distribucion().filas(); ++f) { t.celdas << filaGrilla(d, f); }
        }});
        QString texto = cls.SCriptCCosto(true);
        EXPECT_EQ(guion.abiertos(), 1);
        EXPECT_NE(texto, ClsCCosto::Cancelado);
        cls.ActualizaHayCuentasCC2(texto, QStringLiteral("125"));
        suite::Conexion().Ejecutar(texto);
        EXPECT_EQ(ado().errors().Count(), 0);
        return t;
    }

    // The totals refused on a line, with the resulting percentage and amount as shown.
    static QString rechazoTotales(const QString& linea, const QString& porcentaje, const QString& importe)
    {
        return QStringLiteral("ATENCIÓN: LOS DATOS ESTÁN FUERA DE LOS LÍMITES ESPERADOS!!!\r\n\r\nValores esperados:\r\n"
                              "    Porcentaje = 100.000\r\n    Importe = ") +
               TextoImporte(*NumeroSQL(linea)) + QStringLiteral("\r\nValores resultantes:\r\n    Porcentaje = ") + porcentaje +
               QStringLiteral("\r\n    Importe = ") + importe + QStringLiteral("\r\n\r\nPor favor corrija los datos y vuelva a intentarlo.");
    }
};

TEST_F(DistribucionAsiento, EachDistributedLineGivesItsRowsLastRowFirst)
{
    ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("1101"), QStringLiteral("D"), QStringLiteral("1000"), 1,
                                               MarcaAsiento),
                                  lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("1000"), 2,
                                               MarcaAsiento)}));
    GuionCCosto guion({aceptarConF2});
    QString texto = cls.SCriptCCosto(true);
    EXPECT_EQ(guion.abiertos(), 1);
    EXPECT_EQ(guion.titulos(), QStringList{QStringLiteral("FC 0001-00001234 A")});
    EXPECT_EQ(texto, kCrLf + fila(QStringLiteral("5102"), MarcaAsiento, QStringLiteral("2"), QStringLiteral("VE01"),
                                  QStringLiteral("40.00"), QStringLiteral("400.00")) +
                         kCrLf + fila(QStringLiteral("5102"), MarcaAsiento, QStringLiteral("2"), QStringLiteral("AD01"),
                                      QStringLiteral("60.00"), QStringLiteral("600.00")) +
                         kCrLf);
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, 0);
    EXPECT_EQ(cls.ActualizaHayCuentasCC2(texto, QStringLiteral(" 1234")),
              kCrLf + fila(QStringLiteral("5102"), QStringLiteral("1234"), QStringLiteral("2"), QStringLiteral("VE01"),
                           QStringLiteral("40.00"), QStringLiteral("400.00")) +
                  kCrLf + fila(QStringLiteral("5102"), QStringLiteral("1234"), QStringLiteral("2"), QStringLiteral("AD01"),
                               QStringLiteral("60.00"), QStringLiteral("600.00")) +
                  kCrLf);
    EXPECT_FALSE(texto.contains(MarcaAsiento));
    EXPECT_THROW(cls.ActualizaHayCuentasCC2(texto, QStringLiteral("12; DROP TABLE X")), base::RuntimeError);
    // The kept lines carry no cost centre of their own.
    EXPECT_EQ(cls.SCriptCCosto2(), QString());
}

TEST_F(DistribucionAsiento, CancellingOneLineCancelsTheWholeDistribution)
{
    ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("10"), 1),
                                  lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("20"), 2),
                                  lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("30"), 3)}));
    QStringList importes;
    GuionCCosto guion({[&](FrmConfirmaCCosto* d) {
                           importes << d->lblImporte->text();
                           aceptarConF2(d);
                       },
                       [&](FrmConfirmaCCosto* d) {
                           importes << d->lblImporte->text();
                           cancelarConEsc(d);
                       },
                       aceptarConF2});
    EXPECT_EQ(cls.SCriptCCosto(true), ClsCCosto::Cancelado);
    // The third line is never asked.
    EXPECT_EQ(guion.abiertos(), 2);
    EXPECT_EQ(importes, (QStringList{QStringLiteral("10,00"), QStringLiteral("20,00")}));
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, 0);

    // Closing the window is cancelling too.
    GuionCCosto cerrar({[](FrmConfirmaCCosto* d) { d->close(); }});
    EXPECT_EQ(cls.SCriptCCosto(true), ClsCCosto::Cancelado);
    EXPECT_EQ(cerrar.abiertos(), 1);
}

TEST_F(DistribucionAsiento, LinesThatNeedNoConfirmationAreNotShown)
{
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CC_DIST) VALUES ('5107', 'Sin filas', 'NADA')"));
    ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("5107"), QStringLiteral("D"), QStringLiteral("10"), 1),
                                  lineaAsiento(QStringLiteral("5101"), QStringLiteral("D"), QStringLiteral("10"), 2),
                                  lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("10"), 3)}));
    ASSERT_EQ(cls.Lineas.size(), 3);
    int contadorAlMostrar = 0;
    GuionCCosto guion({[&](FrmConfirmaCCosto* d) {
        contadorAlMostrar = startup::sesion().SecuenciaCCosto;
        aceptarConF2(d);
    }});
    const QString texto = cls.SCriptCCosto(true);
    // A line whose table has no rows adds nothing, not even a line break; the table applied
    // without asking counted its two rows before the third line was shown.
    EXPECT_EQ(guion.abiertos(), 1);
    EXPECT_EQ(contadorAlMostrar, 2);
    EXPECT_TRUE(texto.startsWith(kCrLf + fila(QStringLiteral("5101"), QStringLiteral("125"), QStringLiteral("2"),
                                              QStringLiteral("VE01"), QStringLiteral("40.00"), QStringLiteral("4.00"))))
        << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("INSERT")), 4);
    EXPECT_EQ(texto.count(kCrLf), 6);

    GuionCCosto otro({[&](FrmConfirmaCCosto* d) {
        contadorAlMostrar = startup::sesion().SecuenciaCCosto;
        aceptarConF2(d);
    }});
    cls.SCriptCCosto(false);
    EXPECT_EQ(contadorAlMostrar, -1);
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, 0);

    ClsCCosto nada;
    EXPECT_FALSE(nada.HayCuentasCC({QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 1")}));
    EXPECT_EQ(nada.SCriptCCosto(true), QString());
}

TEST_F(DistribucionAsiento, OneLineAtATimeGivenAsText)
{
    ClsCCosto cls;
    QString linea = QStringLiteral("5102|1500|D||15/03/2024|XX|0001|00001234|A|resto|");
    EXPECT_TRUE(cls.HayCuentasCC2(linea));
    EXPECT_EQ(linea, QStringLiteral("resto|"));
    ASSERT_EQ(cls.Lineas.size(), 1);
    const LineaCCosto& l = cls.Lineas.first();
    EXPECT_EQ(l.Cuenta, QStringLiteral("5102"));
    EXPECT_EQ(l.Importe, base::Currency::fromUnits(1500));
    EXPECT_EQ(l.Moneda, QStringLiteral("   1"));
    EXPECT_EQ(l.TipoReg, QStringLiteral("    "));
    EXPECT_EQ(l.NumeroAsiento, MarcaAsiento);
    EXPECT_EQ(l.Periodo, QStringLiteral("2024"));
    EXPECT_EQ(l.Fecha, QDate(2024, 3, 15));
    EXPECT_EQ(l.Secuencia, QStringLiteral("1"));

    // The second line of the entry has no cost centres; the third is line 3.
    linea = QStringLiteral("1101|1|D|1|15/03/2024|FC|0001|00001234|A|");
    EXPECT_FALSE(cls.HayCuentasCC2(linea));
    EXPECT_TRUE(cls.Lineas.isEmpty());
    linea = QStringLiteral("5101|1|H|2|15/03/2024|FC|0001|00001234|A|");
    const QString anterior = kCrLf + fila(QStringLiteral("5101"), QStringLiteral("88"), QStringLiteral("1"),
                                          QStringLiteral("LO01"), QStringLiteral("60"), QStringLiteral("1"));
    EXPECT_TRUE(cls.HayCuentasCC2(linea, nullptr, anterior));
    EXPECT_EQ(cls.Lineas.first().Secuencia, QStringLiteral("3"));
    EXPECT_EQ(cls.Lineas.first().TipoReg, QStringLiteral("VTAS"));
    EXPECT_EQ(cls.Lineas.first().Moneda, QStringLiteral("   2")) << "as the currency of an empty field, \"   1\"";
    EXPECT_EQ(cls.Lineas.first().NumeroAsiento, QStringLiteral("88"));

    QString blanco = QStringLiteral("   ");
    EXPECT_FALSE(cls.HayCuentasCC2(blanco));
    QString incompleta = QStringLiteral("5102|1500|D");
    EXPECT_THROW(cls.HayCuentasCC2(incompleta), base::RuntimeError);
}

TEST_F(DistribucionAsiento, LinesGivenAsTextAreNumberedWithinTheirEntry)
{
    // A host that hands its lines one by one and learns the entry number at the end.
    ClsCCosto cls;
    QString todo;
    for (const char* texto : {"1101|300|D|1|15/03/2024|FC|0001|00001234|A|", "5101|100|H|1|15/03/2024|FC|0001|00001234|A|",
                              "5103|200|H|1|15/03/2024|FC|0001|00001234|A|"}) {
        QString linea = QLatin1String(texto);
        if (cls.HayCuentasCC2(linea)) { todo += cls.SCriptCCosto(true); }
    }
    cls.ActualizaHayCuentasCC2(todo, QStringLiteral("42"));
    suite::Conexion().Ejecutar(todo);
    ASSERT_EQ(ado().errors().Count(), 0);
    EXPECT_EQ(distribucion(QStringLiteral("[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,IMPORTE")),
              (QStringList{QStringLiteral("42|5101|2|LO01|60"), QStringLiteral("42|5101|2|VE01|40"),
                           QStringLiteral("42|5103|3|VE01|200")}));
}

TEST_F(DistribucionAsiento, AUserOfABusinessUnitInOneCharacterGetsItsDistribution)
{
    // The user's business unit held as "2", the line's currency as "2": the unit's rows
    // (VE02 80 %, AD01 20 %), not the account's own, and the currency as "   1" is kept.
    startup::sesion().UnidadNegocioUsuario = QStringLiteral("2");
    ClsCCosto cls;
    QString linea = QStringLiteral("5103|200|H|2|15/03/2024|FC|0001|00001234|A|");
    ASSERT_TRUE(cls.HayCuentasCC2(linea));
    QString texto = cls.SCriptCCosto(true);
    cls.ActualizaHayCuentasCC2(texto, QStringLiteral("42"));
    suite::Conexion().Ejecutar(texto);
    ASSERT_EQ(ado().errors().Count(), 0);
    EXPECT_EQ(distribucion(QStringLiteral("CUENTA,MONEDA,CCOSTO,PORCENTAJE,IMPORTE")),
              (QStringList{QStringLiteral("5103|   2|AD01|20|40"), QStringLiteral("5103|   2|VE02|80|160")}));
}

TEST_F(DistribucionAsiento, AStoredDistributionIsCopiedToANewEntry)
{
    ejecutar(fila(QStringLiteral("5102"), QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("AD011"),
                  QStringLiteral("60"), QStringLiteral("600")) +
             QStringLiteral("\n") +
             fila(QStringLiteral("5102"), QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("VE01"),
                  QStringLiteral("40"), QStringLiteral("400"), QStringLiteral("H")) +
             QStringLiteral("\n") +
             fila(QStringLiteral("5102"), QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("DE01"),
                  QStringLiteral("100"), QStringLiteral("50")));
    ClsCCosto cls;
    const QString copia = cls.LeeCCosto(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("5102"),
                                        QStringLiteral("2"), QStringLiteral("VTAS"), QStringLiteral("FC"), QStringLiteral("0002"),
                                        QStringLiteral("00000009"), QStringLiteral("B"), MarcaAsiento, QStringLiteral("2025"),
                                        false);
    auto nueva = [](const QString& ccosto, const QString& pct, const QString& importe, const QString& dh,
                    const QString& secuencia = QStringLiteral("2")) {
        return fila(QStringLiteral("5102"), MarcaAsiento, secuencia, ccosto, pct, importe, dh)
            .replace(QStringLiteral("('2024'"), QStringLiteral("('2025'"));
    };
    EXPECT_EQ(copia, QStringLiteral("\r") + nueva(QStringLiteral("AD01"), QStringLiteral("60.00"), QStringLiteral("600.00"),
                                                  QStringLiteral("D")) +
                         QStringLiteral("\r\r") +
                         nueva(QStringLiteral("VE01"), QStringLiteral("40.00"), QStringLiteral("400.00"), QStringLiteral("H")) +
                         QStringLiteral("\r"));
    ASSERT_EQ(cls.Lineas.size(), 2);
    EXPECT_EQ(cls.Lineas.at(0).CCosto, QStringLiteral("AD01"));
    EXPECT_EQ(cls.Lineas.at(1).TC, QStringLiteral("FC"));
    // The copied rows again, numbered by their position, the last first.
    EXPECT_EQ(cls.SCriptCCosto2(),
              nueva(QStringLiteral("VE01"), QStringLiteral("40.00"), QStringLiteral("400.00"), QStringLiteral("H"),
                    QStringLiteral("2")) + kCrLf +
                  nueva(QStringLiteral("AD01"), QStringLiteral("60.00"), QStringLiteral("600.00"), QStringLiteral("D"),
                        QStringLiteral("1")) + kCrLf);

    // A line whose own rows are not stored: nothing, or the account's rows of that entry.
    auto leer = [&](bool sinSecuencia) {
        return cls.LeeCCosto(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("5102"),
                             QStringLiteral("9"), QStringLiteral("VTAS"), QStringLiteral("FC"), QStringLiteral("0001"),
                             QStringLiteral("00001234"), QStringLiteral("A"), {}, {}, sinSecuencia);
    };
    EXPECT_EQ(leer(false), QString());
    EXPECT_TRUE(cls.Lineas.isEmpty());
    const QString todas = leer(true);
    EXPECT_EQ(cls.Lineas.size(), 3);
    EXPECT_EQ(todas.count(QStringLiteral("INSERT")), 3);
    EXPECT_EQ(todas.count(QStringLiteral("'2024',7,")), 3);
    EXPECT_EQ(todas.count(QStringLiteral(",9,'")), 3);
    EXPECT_THROW(cls.LeeCCosto(QStringLiteral("2024"), QStringLiteral("3 OR 1=1"), QStringLiteral("7"), QStringLiteral("5102"),
                               QStringLiteral("2"), QStringLiteral("VTAS"), {}, {}, {}, {}, {}, {}, false),
                 base::RuntimeError);
}

TEST_F(DistribucionAsiento, ARefusedPercentageNeverStaysAndWhatIsAcceptedIsStoredWhole)
{
    // A line of 10.00 of the account 5102 (AD01 60 %, VE01 40 %, asked). The user types a
    // percentage for VE01 that its check refuses, or one the totals refuse, tries F2, moves to
    // another cell, and accepts: the rows stored are the ones shown, and they make the line.
    const QString aviso = QStringLiteral("Aviso al operador...: ");
    const struct {
        const char* tecleado;
        QString mensaje;
    } casos[] = {
        {"abc", aviso + QStringLiteral("Debe ingresar un valor numérico!!!")},
        {"", aviso + QStringLiteral("Debe ingresar un porcentaje!!!")},
        {"-5", aviso + QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!")},
        {"100,01", aviso + QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!")},
        {"50", {}},   // passes its cell, makes 110 %
    };
    for (const auto& caso : casos) {
        const std::string quien = caso.tecleado;
        ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
        ClsCCosto cls;
        ASSERT_TRUE(cls.HayCuentasCC({lineaAsiento(QStringLiteral("5102"), QStringLiteral("D"), QStringLiteral("10"), 2)}));
        QStringList filas;
        bool aceptadoConError = true;
        GuionCCosto guion({[&](FrmConfirmaCCosto* d) {
            d->setCeldaActual(1, ColPorcentaje);
            QTest::keyClick(d->FgCCosto, Qt::Key_Return);   // the editor opens with 40,00
            for (int i = 0; i < 8; ++i) { QTest::keyClick(d->txtEdit2, Qt::Key_Backspace); }
            QTest::keyClicks(d->txtEdit2, QLatin1String(caso.tecleado));
            QTest::keyClick(d->txtEdit2, Qt::Key_Return);
            QTest::keyClick(d->txtEdit2->isVisible() ? static_cast<QWidget*>(d->txtEdit2) : d->FgCCosto, Qt::Key_F2);
            aceptadoConError = !d->isVisible();
            const QStringList vistos = mensajes();
            if (caso.mensaje.isEmpty()) {
                ASSERT_EQ(vistos.size(), 1) << quien;
                EXPECT_TRUE(vistos.first().startsWith(QStringLiteral("ATENCIÓN: LOS DATOS ESTÁN FUERA"))) << quien;
                d->setCeldaActual(1, ColPorcentaje);
                QTest::keyClick(d->FgCCosto, Qt::Key_Return);
                for (int i = 0; i < 8; ++i) { QTest::keyClick(d->txtEdit2, Qt::Key_Backspace); }
                QTest::keyClicks(d->txtEdit2, QStringLiteral("40"));
                QTest::keyClick(d->txtEdit2, Qt::Key_Return);
            } else {
                // Refused on Enter, and again on F2, which accepts nothing.
                EXPECT_EQ(vistos, (QStringList{caso.mensaje, caso.mensaje})) << quien;
                // Another cell taken with the mouse: the refused text does not reach its cell.
                const QModelIndex otra = d->FgCCosto->model()->index(0, ColCodigo);
                QTest::mouseClick(d->FgCCosto->viewport(), Qt::LeftButton, {}, d->FgCCosto->visualRect(otra).center());
                EXPECT_FALSE(d->txtEdit2->isVisible()) << quien;
                mensajes();
            }
            filas = QStringList{filaGrilla(d, 0), filaGrilla(d, 1)};
            QTest::keyClick(d->FgCCosto, Qt::Key_F2);
        }});
        QString texto = cls.SCriptCCosto(true);
        ASSERT_EQ(guion.abiertos(), 1) << quien;
        EXPECT_FALSE(aceptadoConError) << quien;
        ASSERT_NE(texto, ClsCCosto::Cancelado) << quien;
        EXPECT_EQ(filas, (QStringList{QStringLiteral("1|AD01|Administración|60,00|6,00"), QStringLiteral("2|VE01|Ventas|40,00|4,00")}))
            << quien;
        cls.ActualizaHayCuentasCC2(texto, QStringLiteral("125"));
        suite::Conexion().Ejecutar(texto);
        ASSERT_EQ(ado().errors().Count(), 0) << quien;
        EXPECT_EQ(distribucion(), (QStringList{QStringLiteral("5102|2|AD01|60|6"), QStringLiteral("5102|2|VE01|40|4")})) << quien;
    }
}

TEST_F(DistribucionAsiento, TypedThirdsAreStoredAsTheCellsShownWhenAccepted)
{
    // The account 5102 (AD01 60 %, VE01 40 %, asked): the clerk types 33,33 % on both rows,
    // appends a third for DE01 with 33,33 % and presses F2. The last row may take the rounding
    // of the rows (a cent each), shown in its cell; a total further from the line is refused,
    // and the clerk then types 33,34 % on the last row and accepts.
    const struct {
        const char* linea;
        QString rechazo;   // the resulting amount told by the refusal; none: accepted at once
        QStringList celdas;
        QStringList guardadas;
    } casos[] = {
        {"10.00",
         {},
         {QStringLiteral("1|AD01|Administración|33,33|3,33"), QStringLiteral("2|VE01|Ventas|33,33|3,33"),
          QStringLiteral("3|DE01|Depósito|33,33|3,34")},
         {QStringLiteral("5102|AD01|33.33|3.33"), QStringLiteral("5102|DE01|33.33|3.34"), QStringLiteral("5102|VE01|33.33|3.33")}},
        {"1000.00",
         QStringLiteral("999,90"),
         {QStringLiteral("1|AD01|Administración|33,33|333,30"), QStringLiteral("2|VE01|Ventas|33,33|333,30"),
          QStringLiteral("3|DE01|Depósito|33,34|333,40")},
         {QStringLiteral("5102|AD01|33.33|333.3"), QStringLiteral("5102|DE01|33.34|333.4"),
          QStringLiteral("5102|VE01|33.33|333.3")}},
        {"4999.99",
         QStringLiteral("4999,50"),
         {QStringLiteral("1|AD01|Administración|33,33|1666,50"), QStringLiteral("2|VE01|Ventas|33,33|1666,50"),
          QStringLiteral("3|DE01|Depósito|33,34|1666,99")},
         {QStringLiteral("5102|AD01|33.33|1666.5"), QStringLiteral("5102|DE01|33.34|1666.99"),
          QStringLiteral("5102|VE01|33.33|1666.5")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linea);
        const Tecleado t = distribuirTecleando(
            QLatin1String(caso.linea),
            [](FrmConfirmaCCosto* d) {
                tecla(d, Qt::Key_Right, 2);   // the first row's percentage
                escribir(d, QStringLiteral("33,33"));
                tecla(d, Qt::Key_Down);
                tecla(d, Qt::Key_Left);
                escribir(d, QStringLiteral("33,33"));
                tecla(d, Qt::Key_Insert);
                tecla(d, Qt::Key_Down);
                tecla(d, Qt::Key_Left, 3);   // the new row's code
                escribir(d, QStringLiteral("DE01"));
                escribir(d, QStringLiteral("33,33"));
            },
            [](FrmConfirmaCCosto* d) {
                tecla(d, Qt::Key_Right, 2);   // the check of the rows left the last row's code current
                escribir(d, QStringLiteral("33,34"));
            });
        EXPECT_EQ(t.vistos, caso.rechazo.isEmpty() ? QStringList{}
                                                   : QStringList{rechazoTotales(QLatin1String(caso.linea), QStringLiteral("99,99"), caso.rechazo)});
        EXPECT_EQ(t.celdas, caso.celdas);
        EXPECT_EQ(distribucion(QStringLiteral("CUENTA,CCOSTO,PORCENTAJE,IMPORTE")), caso.guardadas);
    }
}

// Whatever the clerk types on the dialog of the account 5102 (AD01 60 %, VE01 40 %, asked),
// the rows stored add up to the line, a negative line as a positive one: the last row takes
// what the rounding of the rows left, a cent a row at most, typed percentages and typed amounts
// alike. Rows whose last one cannot take it keeping the line's sign are refused with the totals
// message, and the clerk corrects them.
TEST_F(DistribucionAsiento, TheRowsStoredAddUpToTheLineNegativeOrPositive)
{
    ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('CO01', 'Compras', 0)\n"
                            "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO) VALUES ('PR01', 'Producción', 0)"));
    // A row appended after the current one: its code and its percentage.
    const auto filaNueva = [](FrmConfirmaCCosto* d, const QString& codigo, const QString& porcentaje) {
        tecla(d, Qt::Key_Insert);
        tecla(d, Qt::Key_Down);
        tecla(d, Qt::Key_Left, 3);
        escribir(d, codigo);
        escribir(d, porcentaje);
    };
    // The two rows' percentages, from the first row's code.
    const auto porcentajes = [](FrmConfirmaCCosto* d, const QString& primero, const QString& segundo) {
        tecla(d, Qt::Key_Right, 2);
        escribir(d, primero);
        tecla(d, Qt::Key_Down);
        tecla(d, Qt::Key_Left);
        escribir(d, segundo);
    };
    // An amount typed on the current row, from its code; Enter goes on to the next row's code
    // (after the last row, to a new one).
    const auto importe = [](FrmConfirmaCCosto* d, const QString& codigo, const QString& monto) {
        if (!codigo.isEmpty()) {
            escribir(d, codigo);
            tecla(d, Qt::Key_Right);
        } else {
            tecla(d, Qt::Key_Right, 3);
        }
        escribir(d, monto);
    };
    const struct {
        const char* nombre;
        const char* linea;
        Teclas teclear;
        QString rechazo;   // "percentage|amount" told by the refusal; empty: accepted at once
        Teclas corregir;
        QStringList celdas;
        QStringList guardadas;
    } casos[] = {
        {"a negative line in thirds", "-10.00",
         [&](FrmConfirmaCCosto* d) {
             porcentajes(d, QStringLiteral("33,33"), QStringLiteral("33,33"));
             filaNueva(d, QStringLiteral("DE01"), QStringLiteral("33,33"));
         },
         {}, {},
         {QStringLiteral("1|AD01|Administración|33,33|-3,33"), QStringLiteral("2|VE01|Ventas|33,33|-3,33"),
          QStringLiteral("3|DE01|Depósito|33,33|-3,34")},
         {QStringLiteral("5102|AD01|33.33|-3.33"), QStringLiteral("5102|DE01|33.33|-3.34"), QStringLiteral("5102|VE01|33.33|-3.33")}},
        {"a negative line over seven rows", "-4999.99",
         [&](FrmConfirmaCCosto* d) {
             porcentajes(d, QStringLiteral("14,29"), QStringLiteral("14,29"));
             for (const char* codigo : {"VE02", "DE01", "LO01", "CO01"}) { filaNueva(d, QLatin1String(codigo), QStringLiteral("14,29")); }
             filaNueva(d, QStringLiteral("PR01"), QStringLiteral("14,26"));
         },
         {}, {},
         {QStringLiteral("1|AD01|Administración|14,29|-714,50"), QStringLiteral("2|VE01|Ventas|14,29|-714,50"),
          QStringLiteral("3|VE02|Ventas Norte|14,29|-714,50"), QStringLiteral("4|DE01|Depósito|14,29|-714,50"),
          QStringLiteral("5|LO01|Logística|14,29|-714,50"), QStringLiteral("6|CO01|Compras|14,29|-714,50"),
          QStringLiteral("7|PR01|Producción|14,26|-712,99")},
         {QStringLiteral("5102|AD01|14.29|-714.5"), QStringLiteral("5102|CO01|14.29|-714.5"), QStringLiteral("5102|DE01|14.29|-714.5"),
          QStringLiteral("5102|LO01|14.29|-714.5"), QStringLiteral("5102|PR01|14.26|-712.99"), QStringLiteral("5102|VE01|14.29|-714.5"),
          QStringLiteral("5102|VE02|14.29|-714.5")}},
        {"typed amounts two cents over whose last row cannot take them", "100.00",
         [&](FrmConfirmaCCosto* d) {
             importe(d, {}, QStringLiteral("50,01"));
             importe(d, {}, QStringLiteral("49,99"));
             importe(d, QStringLiteral("DE01"), QStringLiteral("0,01"));
             importe(d, QStringLiteral("LO01"), QStringLiteral("0,01"));
         },
         QStringLiteral("100,02|100,02"),
         [&](FrmConfirmaCCosto* d) {
             tecla(d, Qt::Key_Up, 4);   // the check of the rows left the last row's code current
             importe(d, {}, QStringLiteral("49,99"));
         },
         {QStringLiteral("1|AD01|Administración|49,99|49,99"), QStringLiteral("2|VE01|Ventas|49,99|49,99"),
          QStringLiteral("3|DE01|Depósito|0,01|0,01"), QStringLiteral("4|LO01|Logística|0,01|0,01"), QStringLiteral("5||||")},
         {QStringLiteral("5102|AD01|49.99|49.99"), QStringLiteral("5102|DE01|0.01|0.01"), QStringLiteral("5102|LO01|0.01|0.01"),
          QStringLiteral("5102|VE01|49.99|49.99")}},
        {"typed amounts a cent short on a small line", "10.00",
         [&](FrmConfirmaCCosto* d) {
             importe(d, {}, QStringLiteral("3,33"));
             importe(d, {}, QStringLiteral("6,66"));
         },
         {}, {},
         {QStringLiteral("1|AD01|Administración|33,30|3,33"), QStringLiteral("2|VE01|Ventas|66,60|6,67"), QStringLiteral("3||||")},
         {QStringLiteral("5102|AD01|33.3|3.33"), QStringLiteral("5102|VE01|66.6|6.67")}},
        {"typed amounts a cent short on a large line", "4999.99",
         [&](FrmConfirmaCCosto* d) {
             importe(d, {}, QStringLiteral("2499,99"));
             importe(d, {}, QStringLiteral("2499,99"));
         },
         {}, {},
         {QStringLiteral("1|AD01|Administración|50,00|2499,99"), QStringLiteral("2|VE01|Ventas|50,00|2500,00"), QStringLiteral("3||||")},
         {QStringLiteral("5102|AD01|50|2499.99"), QStringLiteral("5102|VE01|50|2500")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Tecleado t = distribuirTecleando(QLatin1String(caso.linea), caso.teclear, caso.corregir);
        EXPECT_EQ(t.vistos, caso.rechazo.isEmpty() ? QStringList{}
                                                   : QStringList{rechazoTotales(QLatin1String(caso.linea), caso.rechazo.section(u'|', 0, 0),
                                                                                caso.rechazo.section(u'|', 1, 1))});
        EXPECT_EQ(t.celdas, caso.celdas);
        EXPECT_EQ(distribucion(QStringLiteral("CUENTA,CCOSTO,PORCENTAJE,IMPORTE")), caso.guardadas);
    }
}

TEST_F(DistribucionAsiento, AnEntrySavedWithItsDistributionInOneTransaction)
{
    const QStringList asiento{lineaAsiento(QStringLiteral("1101"), QStringLiteral("D"), QStringLiteral("1734.57"), 1),
                              lineaAsiento(QStringLiteral("5101"), QStringLiteral("H"), QStringLiteral("1234.57"), 2),
                              lineaAsiento(QStringLiteral("5106"), QStringLiteral("H"), QStringLiteral("500.00"), 3)};
    ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC(asiento));
    // The thirds are asked (their rounded percentages do not make 100); the freight table is not.
    GuionCCosto guion({aceptarConF2});
    const QString distribucionTexto = cls.SCriptCCosto(true);
    ASSERT_NE(distribucionTexto, ClsCCosto::Cancelado);
    EXPECT_EQ(guion.abiertos(), 1);

    bool hayError = false;
    long nativo = 0;
    QString lote;
    QString detalle;
    startup::GActualizarDatoScript(QStringList(asiento) << distribucionTexto.split(kCrLf, Qt::SkipEmptyParts), hayError,
                                   nativo, false, false, lote, detalle, true);
    ASSERT_FALSE(hayError) << detalle.toStdString();
    EXPECT_EQ(distribucion(QStringLiteral("CUENTA,SECUENCIA,CCOSTO,IMPORTE")),
              (QStringList{QStringLiteral("5101|2|LO01|740.74"), QStringLiteral("5101|2|VE01|493.83"),
                           QStringLiteral("5106|3|AD01|166.67"), QStringLiteral("5106|3|DE01|166.67"),
                           QStringLiteral("5106|3|VE01|166.66")}));
    // Every distributed line's rows add up to its amount.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS a WHERE a.CUENTA IN ('5101', '5106') AND ROUND(a.IMPORTE, 4) <> "
                                     "(SELECT ROUND(SUM(c.IMPORTE), 4) FROM MV_ASIENTOSCCOSTO c WHERE c.CUENTA = a.CUENTA AND "
                                     "c.SECUENCIA = a.SECUENCIA AND c.[NUMERO ASIENTO] = a.[NUMERO ASIENTO])"))
                  .toInt(),
              0);
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOSCCOSTO"), QStringLiteral("MES_OPERATIVO = 3 AND PERIODO = 2024 AND "
                                                                         "[NUMERO ASIENTO] = 125 AND TIPO_REG = 'VTAS'")),
              5);

    // When any statement of the entry fails, neither the entry nor its distribution is stored.
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO\nDELETE FROM MV_ASIENTOS"));
    dialogs::MessageService::instance().clearShown();
    startup::GActualizarDatoScript(QStringList(asiento) << distribucionTexto.split(kCrLf, Qt::SkipEmptyParts)
                                                        << QStringLiteral("INSERT INTO TABLA_QUE_NO_EXISTE (A) VALUES (1)"),
                                   hayError, nativo, false, false, lote, detalle, false);
    EXPECT_TRUE(hayError);
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS")), 0);
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOSCCOSTO")), 0);
}
