/*
 * Checks the SQL a saved difference turns into and the rows it leaves. cargar loads a seeded
 * difference as the modify action does, poner changes boxes, grabar presses the save button and
 * leaves the statements in SqlTemp, and correr wraps them in the modification batch and runs it;
 * that order matters, since each step works on what the former left in the form. Some tests stop
 * at the text, others go on to read the tables back. Calling ActualizarDatos directly builds the
 * statements without the button.
 */
#include "PruebaAsiento.h"

#include "differences/AsientoNCPE.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/EnrutadorDiferencias.h"
#include "differences/LoteAsiento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>

#include <memory>

namespace {

using pages::DatosDiferencia;
using differences::FrmAsientoNDPRoNCPE;
using differences::ResultadoLote;
using pruebaasiento::kDif42;
using pruebaasiento::kDif43;

class SentenciasAsiento : public pruebaasiento::PruebaAsiento {
protected:
    std::unique_ptr<FrmAsientoNDPRoNCPE> f;
    void TearDown() override
    {
        f.reset();
        PruebaAsiento::TearDown();
    }
    // The form holding a difference as the modify action fills it.
    FrmAsientoNDPRoNCPE& cargar(const DatosDiferencia& d)
    {
        f.reset(nuevoFormulario());
        // The voucher is looked up by one joined key of branch, number and letter, such as
        // 000100000042X.
        f->CargarParaModificar(d.TC, d.Sucursal + d.Numero + d.Letra);
        f->Tc_O = d.TcOrigen;
        f->Cpte_O = d.CpteOrigen;
        // Drops the boxes shown while loading, so mensajes() lists only what comes after.
        dialogs::MessageService::instance().clearShown();
        return *f;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever SqlTemp holds.
    void grabar()
    {
        f->Tesela1_Click(QStringLiteral("GRABAR"));
        ASSERT_FALSE(f->HuboError()) << mensajes().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(f->SqlTemp.isEmpty());
    }
    // The statements run as the list's router runs them.
    void correr(const DatosDiferencia& d)
    {
        // The batch also removes the rows the difference had: a saved three-row entry still counts
        // three afterwards, not six.
        const QString lote = differences::LoteModificacion(d, differences::BusquedaAsientoModificar(d).variante, f->SqlTemp);
        ASSERT_EQ(differences::EjecutarLoteAsiento(lote), ResultadoLote::Confirmado)
            << mensajes().join(QLatin1Char('\n')).toStdString();
    }
    QString caja(const char* campo) const { return f->Caja(QString::fromLatin1(campo))->text(); }
    // Only sets the text; txtfields_LostFocus, which balances the VAT line, is not called from
    // here.
    void poner(const char* campo, const QString& valor) { f->Caja(QString::fromLatin1(campo))->setText(valor); }
};

TEST_F(SentenciasAsiento, AModifiedEntryGivesItsRowsTheApplicationAndTheOriginStateInThatOrder)
{
    cargar(kDif42);
    grabar();
    // Every element after a carriage return, starting with an empty one.
    ASSERT_TRUE(f->SqlTemp.startsWith(QStringLiteral("\r\r")));
    // Dropping the first carriage return keeps the split from adding one more empty element. The
    // eleven that remain hold the rows at 1, 3 and 5, the application at 8 and the origin update
    // at 10.
    const QStringList e = f->SqlTemp.mid(1).split(QLatin1Char('\r'));
    ASSERT_EQ(e.size(), 11) << f->SqlTemp.toStdString();
    for (int i : {0, 2, 4, 6, 7, 9}) { EXPECT_TRUE(e.at(i).isEmpty()) << i; }
    const QString columnas = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,Secuencia,"
        "CabImporte,[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,IdCajas,");
    // Stops at the opening quote of the recording time, which differs from run to run; the rest is
    // checked from the end of the statement.
    EXPECT_TRUE(e.at(1).startsWith(columnas + QStringLiteral(
        "Tc_Origen,Cpte_Origen,USUARIO_LOGEADO,Fechahora_Grabacion,CabCuenta,CabNombre,Estado,LIVA_ALICIVA,IdMotivo) VALUES "
        "('15/03/2024 00:00:00','15/03/2024 00:00:00','   1',3,77,'2110001',1,254.1,'D',254.1,'2024','NCPE','0001',"
        "'00000042','X','CPRA','DIFERENCIA DE PRECIO 0001-00000123','1   ',1,'1   ','FCC','000100000123A','demo','")))
        << e.at(1).toStdString();
    EXPECT_TRUE(e.at(1).endsWith(QStringLiteral("','2110001','ACME S.A.',1,Null,'1   ')"))) << e.at(1).toStdString();
    // Later rows carry no head account; the VAT line carries its mark.
    EXPECT_TRUE(e.at(3).contains(QStringLiteral("Fechahora_Grabacion,Estado,LIVA_ALICIVA,IdMotivo)")));
    // 254.1 is the head amount, repeated on the three rows; 210 is this row's own.
    EXPECT_TRUE(e.at(3).contains(QStringLiteral("'5101',2,254.1,'H',210,")));
    EXPECT_TRUE(e.at(5).contains(QStringLiteral(",IdCajas,NroCAI,Tc_Origen,")));
    EXPECT_TRUE(e.at(5).contains(QStringLiteral("'1150',3,254.1,'H',44.1,")));
    // The loaded text was esiva; it is written in capitals.
    EXPECT_TRUE(e.at(5).contains(QStringLiteral(",'ESIVA','FCC',")));
    // The origin 000100000123A is cut into 0001, 00000123 and A.
    EXPECT_EQ(e.at(8), QStringLiteral("INSERT INTO MV_APLICACION (Cuenta,TC,Sucursal,Numero,Letra,Tco_Origen,Sucursal_Origen,"
                                      "numero_Origen,Letra_Origen,Importe) VALUES ('2110001','NCPE','0001','00000042','X',"
                                      "'FCC','0001','00000123','A',254.1)"));
    EXPECT_EQ(e.at(10), QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 0 WHERE tc = 'FCC' AND sucursal = '0001' AND "
                                       "numero = '00000123' AND letra = 'A' AND CabCuenta = '2110001'"));
    EXPECT_EQ(f->Suc, QStringLiteral("0001"));
    EXPECT_EQ(f->Nro, QStringLiteral("00000042"));
    EXPECT_EQ(f->letra, QStringLiteral("X"));
    EXPECT_EQ(f->Mes, QStringLiteral("3"));
    // The form keeps the entry number with a leading blank, while the statements carry a bare 77.
    EXPECT_EQ(f->Asiento, QStringLiteral(" 77"));
    EXPECT_EQ(f->Periodo, QStringLiteral("2024"));
}

TEST_F(SentenciasAsiento, SavedValuesKeepTheirTextTheirDateAndTheirNumbers)
{
    cargar(kDif42);
    // The apostrophe, semicolon, percent sign and double quotes have to survive both the SQL
    // literal and the batch.
    poner("CONCEPTO", QStringLiteral("Ajuste O'Higgins; 50% \"neto\""));
    // Day first with a two-digit year: 5 March 2024, at midnight once stored.
    poner("FECHA", QStringLiteral("5/3/24"));
    // The point groups thousands and the comma marks decimals, so this is 1254.1. With 1210 on 2H
    // and 44.1 already on 12H, both sides agree.
    poner("1D", QStringLiteral("1.254,1"));
    poner("2H", QStringLiteral("1210"));
    grabar();
    correr(kDif42);
    ado::Recordset rs = ado().OpenRecordset(QStringLiteral(
        "SELECT SECUENCIA, DETALLE, FECHA, FECHASUBDIARIO, IMPORTE, CABIMPORTE, LIVA_ALICIVA, IDMOTIVO, ESTADO, "
        "[NUMERO ASIENTO], NROCAI, CABCUENTA, CABNOMBRE, USUARIO_LOGEADO, FECHAHORA_GRABACION, PERIODO, TIPO_REG "
        "FROM MV_ASIENTOS WHERE TC = 'NCPE' AND NUMERO = '00000042' ORDER BY SECUENCIA"));
    QList<double> importes;
    int filas = 0;
    while (!rs.Eof()) {
        ++filas;
        // The sequence has to run 1, 2, 3 in step with the rows; below, the mark belongs to row 3
        // and the head account to row 1.
        EXPECT_EQ(rs.Fields(QStringLiteral("SECUENCIA")).toInt(), filas);
        EXPECT_EQ(rs.Fields(QStringLiteral("DETALLE")).toString(), QStringLiteral("Ajuste O'Higgins; 50% \"neto\""));
        EXPECT_EQ(rs.Fields(QStringLiteral("FECHA")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        EXPECT_EQ(rs.Fields(QStringLiteral("FECHASUBDIARIO")).toDate(), QDate(2024, 3, 5));
        EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("CABIMPORTE")).toDouble(), 1254.1);
        EXPECT_TRUE(rs.Fields(QStringLiteral("LIVA_ALICIVA")).IsNull());
        EXPECT_EQ(rs.Fields(QStringLiteral("IDMOTIVO")).toString(), QStringLiteral("1   "));
        EXPECT_EQ(rs.Fields(QStringLiteral("ESTADO")).toInt(), 1);
        EXPECT_EQ(rs.Fields(QStringLiteral("NUMERO ASIENTO")).toInt(), 77);
        EXPECT_EQ(rs.Fields(QStringLiteral("PERIODO")).toInt(), 2024);
        EXPECT_EQ(rs.Fields(QStringLiteral("TIPO_REG")).toString(), QStringLiteral("CPRA"));
        EXPECT_EQ(rs.Fields(QStringLiteral("USUARIO_LOGEADO")).toString(), QStringLiteral("demo"));
        // The save takes the current time, so a margin of two minutes replaces an exact value.
        EXPECT_LT(qAbs(rs.Fields(QStringLiteral("FECHAHORA_GRABACION")).toDateTime().secsTo(QDateTime::currentDateTime())), 120);
        EXPECT_EQ(rs.Fields(QStringLiteral("NROCAI")).toString(), filas == 3 ? QStringLiteral("ESIVA") : QString());
        EXPECT_EQ(rs.Fields(QStringLiteral("CABCUENTA")).toString(), filas == 1 ? QStringLiteral("2110001") : QString());
        EXPECT_EQ(rs.Fields(QStringLiteral("CABNOMBRE")).toString(), filas == 1 ? QStringLiteral("ACME S.A.") : QString());
        importes << rs.Fields(QStringLiteral("IMPORTE")).toDouble();
        rs.MoveNext();
    }
    // Checks the row count as well, since exactly three amounts are expected.
    EXPECT_EQ(importes, (QList<double>{1254.1, 1210, 44.1}));
    // Stored as numbers, never as text written by the locale.
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NUMERO = '00000042' AND (typeof(IMPORTE) = 'text' OR "
                                                                   "typeof(CABIMPORTE) = 'text' OR typeof(FECHA) <> 'text')")),
              0);
    EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE NUMERO = '00000042'")).toDouble(), 1254.1);
}

TEST_F(SentenciasAsiento, TheNewStateDecidesTheApplicationAndTheOriginState)
{
    struct Caso {
        int estado;
        long aplicaciones;   // rows of the difference in MV_APLICACION afterwards
        int estadoOrigen;    // ESTADO of the invoice's entry afterwards
    };
    // State 0 is the one that sets the origin to 1, and state 4 the one that leaves no
    // application.
    for (const Caso c : {Caso{0, 1, 1}, Caso{1, 1, 0}, Caso{2, 1, 0}, Caso{3, 1, 0}, Caso{4, 0, 0}}) {
        // Starts each state from a fresh database and session. The framework runs SetUp before and
        // TearDown after the test as well, so both must bear being called twice in a row.
        SetUp();
        cargar(kDif42);
        // The list position is the state number itself: the rows are stored with the same value.
        f->dpdEstadoNuevo->setCurrentIndex(c.estado);
        grabar();
        EXPECT_EQ(f->SqlTemp.count(QStringLiteral("INSERT INTO MV_APLICACION")), int(c.aplicaciones)) << c.estado;
        EXPECT_EQ(f->SqlTemp.count(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = %1 ").arg(c.estadoOrigen)), 1) << c.estado;
        correr(kDif42);
        EXPECT_EQ(contar(QStringLiteral("MV_APLICACION"), QStringLiteral("NUMERO = '00000042'")), c.aplicaciones) << c.estado;
        EXPECT_EQ(escalar(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC = 'FCC'")).toInt(), c.estadoOrigen) << c.estado;
        EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NUMERO = '00000042' AND ESTADO = %1").arg(c.estado)), 3)
            << c.estado;
        TearDown();
    }
}

TEST_F(SentenciasAsiento, ACreditSideEntryWritesNoApplicationButStillTheOriginState)
{
    cargar(kDif43);
    f->AstNumero = QStringLiteral("78");
    f->dpdEstadoNuevo->setCurrentIndex(2);
    grabar();
    // The seed has an application for this difference; after the batch it is gone and none
    // replaces it.
    EXPECT_FALSE(f->SqlTemp.contains(QStringLiteral("MV_APLICACION")));
    // Without an origin the update is still built, with an empty tc that no seeded entry row has,
    // so it changes nothing.
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 0 WHERE tc = '' AND")));
    correr(kDif43);
    EXPECT_EQ(contar(QStringLiteral("MV_APLICACION"), QStringLiteral("NUMERO = '00000043'")), 0);
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NUMERO = '00000043' AND [NUMERO ASIENTO] = 78")), 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT [DEBE-HABER] FROM MV_ASIENTOS WHERE NUMERO = '00000043' AND SECUENCIA = 1")),
              QVariant(QStringLiteral("H")));
}

TEST_F(SentenciasAsiento, ABlankEntryNumberTakesTheNextFreeOnePlusTwo)
{
    cargar(kDif42);
    // Blanks count as no number: the services answer 15, and 15 + 2 gives 17.
    f->AstNumero = QStringLiteral("   ");
    grabar();
    EXPECT_EQ(f->Asiento, QStringLiteral(" 17"));
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("'2110001',1,254.1,")));
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("'   1',3,17,'2110001'")));
    // Cleared so that the check in grabar speaks for the second save alone.
    f->SqlTemp.clear();
    f->AstNumero = QStringLiteral(" 125");
    grabar();
    EXPECT_EQ(f->Asiento, QStringLiteral(" 125"));
}

TEST_F(SentenciasAsiento, WithoutARegisterTypeNothingIsBuiltNorWrittenAndTheFormStaysOpen)
{
    cargar(kDif42);
    // Shown first, or isVisible() below could not tell a form that stayed open.
    f->show();
    servicios.TipoRegistro.clear();
    f->SqlTemp = QStringLiteral("antes");
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(f->HuboError());
    EXPECT_EQ(f->SqlTemp, QStringLiteral("antes"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Atención!!!|No se ha informado El Tipo de Registro que generará el Asiento, corrija esto "
                              "desde configuración y vuelva a intentarlo")});
    EXPECT_EQ(dialogs::MessageService::instance().shown().last().style, int(dialogs::vbCritical));
    // NCPE_3 is not in the seed, so a row would mean the accounts had been saved despite the
    // error.
    EXPECT_EQ(contar(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("CLAVE = 'NCPE_3'")), 0);
    // Four blanks is a register type all the same.
    servicios.TipoRegistro = QStringLiteral("    ");
    f->SqlTemp.clear();
    grabar();
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("'X','    ','DIFERENCIA")));
}

TEST_F(SentenciasAsiento, EverySaveRemembersTheAccountsOfLinesTwoToTwelve)
{
    cargar(kDif42);
    poner("3", QStringLiteral(" 5103 "));
    f->ActualizarDatos();
    ASSERT_FALSE(f->HuboError());
    ado::Recordset rs = ado().OpenRecordset(QStringLiteral("SELECT CLAVE, VALOR, GRUPO FROM TA_CONFIGURACION"));
    QMap<QString, QString> valores;
    while (!rs.Eof()) {
        const QString clave = rs.Fields(QStringLiteral("CLAVE")).toString();
        if (clave.startsWith(QLatin1String("NCPE_")) && !clave.startsWith(QLatin1String("NCPE_H"))) {
            EXPECT_EQ(rs.Fields(QStringLiteral("GRUPO")).toString(), QStringLiteral("DATOS"));
            valores.insert(clave, rs.Fields(QStringLiteral("VALOR")).toString());
        }
        rs.MoveNext();
    }
    EXPECT_EQ(valores.size(), 11);
    // The seed had 5103 here; the loaded entry's 5101 replaces it.
    EXPECT_EQ(valores.value(QStringLiteral("NCPE_2")), QStringLiteral("5101"));
    EXPECT_EQ(valores.value(QStringLiteral("NCPE_3")), QStringLiteral("5103"));
    EXPECT_EQ(valores.value(QStringLiteral("NCPE_12")), QStringLiteral("1150"));
    EXPECT_TRUE(valores.contains(QStringLiteral("NCPE_7")));
    EXPECT_TRUE(valores.value(QStringLiteral("NCPE_7")).isEmpty());
}

TEST_F(SentenciasAsiento, OnlyLinesWithAnAccountAndAnAmountAreWritten)
{
    cargar(kDif42);
    poner("1D", QString());                      // line 1 without amount: no row
    poner("3", QStringLiteral("5103"));
    poner("3D", QStringLiteral("0"));            // zero amount: no row
    poner("4", QStringLiteral("5102"));
    poner("4D", QStringLiteral("5"));
    poner("4H", QStringLiteral("7"));            // a debit amount wins over a credit one
    poner("5H", QStringLiteral("9"));            // amount without account: no row
    f->ActualizarDatos();
    ASSERT_FALSE(f->HuboError());
    const QStringList filas = f->SqlTemp.split(QLatin1Char('\r')).filter(QStringLiteral("INSERT INTO MV_ASIENTOS"));
    ASSERT_EQ(filas.size(), 3);
    // The first row written carries the head account, whatever its line.
    // The head amount is the debit total: line 4's 5.
    EXPECT_TRUE(filas.at(0).contains(QStringLiteral("'5101',1,5,'H',210,")));
    EXPECT_TRUE(filas.at(0).contains(QStringLiteral("CabCuenta,CabNombre")));
    EXPECT_TRUE(filas.at(1).contains(QStringLiteral("'5102',2,5,'D',5,")));
    EXPECT_FALSE(filas.at(1).contains(QStringLiteral("CabCuenta")));
    EXPECT_TRUE(filas.at(2).contains(QStringLiteral("'1150',3,5,'H',44.1,")));
    // The application carries line 1's amount, here none.
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("'FCC','0001','00000123','A',0)")));
}

} // namespace
