/*
 * Builds the two PDF reports of a solar-system study: a technical one (EscribirInforme) and one
 * for the client (EscribirInformeParaCliente). Each entry point joins HTML fragments from helper
 * functions, in page order, using the scenario, the study's results and its series. Helpers that
 * show charts register each picture in the same QTextDocument under a "grafico:" URL that the HTML
 * then names. After the whole HTML is set on the document, Imprimir prints it through QPdfWriter
 * into a QIODevice that forwards every byte to a TArchivoProvisional. A failure to open, write or
 * confirm becomes an ErrorAlbor of class EntradaSalida.
 */
#include "ui/informe.h"

#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>
#include <array>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "presentacion/informecliente.h"
#include "presentacion/textosresultado.h"
#include "study/archivosresultado.h"
#include "study/cifrasresultado.h"
#include "study/costosestudio.h"
#include "study/equipos.h"
#include "study/sistema.h"
#include "ui/graficos.h"
#include "ui/utilidades.h"

namespace albor {

namespace {

// Turns a system error number into an ErrorAlbor of class EntradaSalida whose message names the
// report file; being noreturn, no caller continues past it.
[[noreturn]] void NoSePuedeEscribir(const QString& archivo, int numeroDeError) {
  throw ErrorAlbor(("No se puede escribir el informe " + archivo + ": ").toStdString() +
                       TextoDeErrorDelSistema(numeroDeError),
                   ClaseDeError::EntradaSalida);
}

// The PDF's way to the result files' writer: every piece the PDF engine
// hands over is written whole or the device fails, keeping the system's
// reason; the engine itself does not stop on a failed write, so the reason
// is read when the report is done.
class TSalidaDelInforme : public QIODevice {
 public:
  // Holds only a reference, so the TArchivoProvisional must outlive this device; in Imprimir it is
  // declared first for that reason.
  explicit TSalidaDelInforme(TArchivoProvisional& destino) : destino_(destino) {}
  // The first nonzero error number from the destination, or 0 while every write has succeeded.
  int Error() const noexcept { return error_; }
  // Bytes accepted so far; Imprimir reads this after printing to tell an empty run from a real
  // report.
  qint64 Escritos() const noexcept { return escritos_; }
  // Declares the device stream-only: no seeking back over bytes already handed to the file.
  bool isSequential() const override { return true; }

 protected:
  // Every read fails with -1, since the device only carries output.
  qint64 readData(char*, qint64) override { return -1; }
  // After the first failure, later pieces are neither tried nor counted; each returns -1, so
  // error_ keeps the first failure's number rather than a later one.
  qint64 writeData(const char* datos, qint64 n) override {
    if (error_ == 0) {
      error_ = destino_.IntentarEscribir(std::string_view(datos, static_cast<std::size_t>(n)));
    }
    if (error_ != 0) return -1;
    escritos_ += n;
    return n;
  }

 private:
  // Not owned; the file's opening and its final confirmation are done by Imprimir, not by this
  // device.
  TArchivoProvisional& destino_;
  int error_ = 0;
  qint64 escritos_ = 0;
};

// Written beside its name and renamed only when whole: a failure leaves
// the previous report as it was.
void Imprimir(const QString& archivo, QTextDocument& documento, const QString& titulo) {
  // The final name is given here; TArchivoProvisional is expected to write elsewhere until
  // IntentarConfirmar, as the comment above states.
  TArchivoProvisional destino{std::filesystem::path(archivo.toStdString())};
  // An opening failure is reported before any page is laid out, so no printing work is wasted.
  if (const int numero = destino.IntentarAbrir(); numero != 0) NoSePuedeEscribir(archivo, numero);
  TSalidaDelInforme salida(destino);
  // Opening in WriteOnly mode is what lets QIODevice::write reach writeData at all.
  salida.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the device closes, so every write it makes lands
    // before Error and Escritos are read.
    QPdfWriter pdf(&salida);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // 18 mm on each side of a 210 mm A4 sheet leaves 174 mm, about 493 pt: the width that Imagen's
    // 480 pt is sized against.
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Albor"));
    documento.print(&pdf);
  }
  salida.close();
  // Checked after the whole document has printed, since the print call does not report write
  // failures by itself.
  if (salida.Error() != 0) NoSePuedeEscribir(archivo, salida.Error());
  // An engine that wrote nothing at all (it could not start) made no report.
  if (salida.Escritos() == 0) NoSePuedeEscribir(archivo, EIO);
  // Confirmation comes last, only after both checks have passed; a throw at any earlier step skips
  // it.
  if (const int numero = destino.IntentarConfirmar(); numero != 0) {
    NoSePuedeEscribir(archivo, numero);
  }
}

// Escapes markup characters so that names and texts from the scenario cannot break the HTML they
// are placed into.
QString Html(const std::string& texto) { return QString::fromStdString(texto).toHtmlEscaped(); }

// The fixed-point rule of the windows, so the report reads as the dialogs do.
QString N(double x, int decimales) { return QString::fromStdString(FormatoFijo(x, 6, decimales)); }

// Both arguments go in as they are, so callers escape them first. The two-argument arg fills %1
// and %2 in one pass, which means a "%2" inside the title is not replaced again.
QString Fila(const QString& titulo, const QString& valor) {
  return QStringLiteral("<tr><td>%1</td><td><b>%2</b></td></tr>").arg(titulo, valor);
}

// No border, unlike the month and appliance tables, which set border="1" themselves.
QString Tabla(const QString& filas) {
  return QStringLiteral("<table cellpadding=\"3\" cellspacing=\"0\">") + filas +
         QStringLiteral("</table>");
}

// South and west count positive in the scenario; a client reads hemispheres.
QString Coordenada(double grados, const char* positivo, const char* negativo) {
  // The absolute value is shown and the letter gives the side. For example, latitude -34.6 gives
  // 34.6 with two decimals and "N"; zero takes the positive letter.
  return N(std::abs(grados), 2) + QStringLiteral("º ") +
         QString::fromUtf8(grados >= 0 ? positivo : negativo);
}

// A picture of a chart, laid out as on a screen of `ancho` × `alto` pixels
// and drawn at twice that for print, shown across the page's width: the
// narrower the layout, the larger its text on paper.
QString Imagen(QTextDocument& documento, const QString& nombre, QChart& grafico, int ancho,
               int alto, const QString& estilo = QString()) {
  // Height keeps the layout's aspect in integer points: 640×300 gives 480×225 and 860×520 gives
  // 480×290 (249600/860 rounded down).
  constexpr int anchoEnPagina = 480;  // [pt] of 493 across
  // The URL is built from nombre alone, so two pictures in one document need distinct names to
  // show different images.
  const QUrl direccion(QStringLiteral("grafico:") + nombre);
  // The image is registered in the document before the HTML that refers to it is set.
  documento.addResource(QTextDocument::ImageResource, direccion,
                        ImagenDelGrafico(grafico, ancho, alto, 2));
  return QStringLiteral("<p%1><img src=\"%2\" width=\"%3\" height=\"%4\"></p>")
      .arg(estilo, direccion.toString())
      .arg(anchoEnPagina)
      .arg(anchoEnPagina * alto / ancho);
}

// The technical report's first section: site, load, panels, tilt, battery and simulation settings
// as a two-column table.
QString Sistema(const Escenario& e, const QString& nombreEscenario) {
  QString t = QStringLiteral("<h2>El sistema estudiado</h2>");
  QString filas;
  // The scenario's file row appears only when a name was given; an unsaved study leaves it out.
  if (!nombreEscenario.isEmpty()) {
    filas += Fila(QStringLiteral("Archivo del escenario"), nombreEscenario.toHtmlEscaped());
  }
  filas += Fila(QStringLiteral("Ubicación"),
                QStringLiteral("latitud %1, longitud %2")
                    .arg(Coordenada(e.Latitud, "S", "N"), Coordenada(e.Longitud, "O", "E")));
  filas += Fila(QStringLiteral("Consumo medio diario"),
                N(e.ConsumoMedioDiario(), 2) + QStringLiteral(" Wh/día"));
  filas += Fila(QStringLiteral("Cantidad de paneles"), QString::number(e.NPaneles));
  filas += Fila(QStringLiteral("Potencia pico por panel"),
                N(e.PotenciaPicoPorPanel, 1) + QStringLiteral(" W"));
  filas += Fila(QStringLiteral("Potencia pico instalada"),
                N(e.NPaneles * e.PotenciaPicoPorPanel, 1) + QStringLiteral(" W"));
  // With monthly angles, entries 1 through 12 of AngulosMensuales are listed, so that array is
  // read from index 1. Otherwise the single Angulo is shown.
  if (e.UnAnguloPorMes > 0) {
    QString angulos;
    for (int m = 1; m <= 12; ++m)
      angulos += (m > 1 ? QStringLiteral(", ") : QString()) + N(e.AngulosMensuales[m], 1);
    filas += Fila(QStringLiteral("Ángulo de colocación, enero a diciembre"),
                  angulos + QStringLiteral(" º"));
  } else {
    filas += Fila(QStringLiteral("Ángulo de colocación de los paneles"),
                  N(e.Angulo, 1) + QStringLiteral("º sobre la horizontal"));
  }
  filas += Fila(QStringLiteral("Banco de baterías"),
                QStringLiteral("%1 Ah a %2 V (%3 kWh)")
                    .arg(N(e.Capacidad, 1), N(e.Tension, 1), N(e.Capacidad * e.Tension / 1000, 2)));
  filas += Fila(QStringLiteral("Años simulados"), QString::number(e.AniosASimular()));
  filas += Fila(QStringLiteral("Días de déficit permitidos"),
                QStringLiteral("%1 días/año").arg(e.DiasDeDeficitPermitidos));
  filas += Fila(QStringLiteral("Modelo de la radiación solar"),
                e.UsarModeloCEGH ? QStringLiteral("CEGH del índice de claridad")
                                 : QStringLiteral("curva estacional con ruido"));
  return t + Tabla(filas);
}

// Which sun model and which site data gave the figures, in the command
// line's words.
QString OrigenDelSolEnFilas(const TOrigenDelSol* sol) {
  // With no sun origin, the results table simply has no rows for it.
  if (sol == nullptr) return QString();
  return Fila(QStringLiteral("Modelo del sol"), Html(sol->Modelo)) +
         Fila(QStringLiteral("Datos del sitio"), Html(sol->Datos));
}

// Result rows come from FilasDeResultado. They are followed by the sun's origin, a colored
// verdict, a possible site warning and a note on how deficit and excess are counted.
QString Resultados(const TResultadoEstudio& r, const TOrigenDelSol* sol) {
  QString filas;
  for (const TFilaDeResultado& f : FilasDeResultado(r)) {
    QString titulo = QString::fromStdString(f.Titulo).trimmed();
    // Captions are cleaned to read as table headings: surrounding spaces and a trailing colon are
    // dropped.
    if (titulo.endsWith(QChar(':'))) titulo.chop(1);
    // The value carries its unit here; a unit left in the caption as well
    // ("[Wh]" beside "Wh/día") would only disagree with it.
    const qsizetype corchete = titulo.lastIndexOf(QStringLiteral(" ["));
    // For example, "Energía no servida [Wh]:" with unit "Wh/día" becomes "Energía no servida". A
    // bracket at position 0, or a row without its own unit, leaves the caption whole.
    if (!f.Unidad.empty() && corchete > 0 && titulo.endsWith(QChar(']'))) titulo.truncate(corchete);
    filas += Fila(titulo.toHtmlEscaped(), Html(f.Valor + (f.Unidad.empty() ? "" : " " + f.Unidad)));
  }
  filas += OrigenDelSolEnFilas(sol);
  // Green when the study meets its requirement (Cumple), red otherwise; the same pair is used in
  // the client report.
  const QString color = r.Cumple ? QStringLiteral("#1e7a3c") : QStringLiteral("#b42828");
  QString t = QStringLiteral("<h2>Resultados</h2>") + Tabla(filas);
  t += QStringLiteral("<p style=\"font-size:large; color:%1\"><b>%2</b></p>")
           .arg(color, Html(TextoVeredicto(r)));
  const std::string aviso = TextoAvisoUbicacion(r);
  // The site warning paragraph is added only when TextoAvisoUbicacion returns text.
  if (!aviso.empty()) t += QStringLiteral("<p><i>%1</i></p>").arg(Html(aviso));
  t += QStringLiteral(
      "<p><small>Déficit y exceso se cuentan en días equivalentes de consumo: la energía del año "
      "dividida por la del día medio. La vida de la batería considera sólo el desgaste por "
      "ciclado.</small></p>");
  return t;
}

// The load: its 24 hours as a chart, the day's energy and each month's.
QString Carga(QTextDocument& documento, const Escenario& e) {
  QString t = QStringLiteral("<h2 style=\"page-break-before: always\">Carga</h2>");
  // The chart object lives only until this function returns, after Imagen has taken its picture.
  const std::unique_ptr<QChart> curva = GraficoCurvaDeCarga(e.CurvaDeCarga);
  t += Imagen(documento, QStringLiteral("grCurvaDeCarga"), *curva, 640, 300);
  t += Tabla(Fila(QStringLiteral("Energía diaria de la curva de carga"),
                  N(e.EnergiaDiaria(), 2) + QStringLiteral(" Wh")) +
             Fila(QStringLiteral("Consumo medio diario del año"),
                  N(e.ConsumoMedioDiario(), 2) + QStringLiteral(" Wh/día")));
  // Every cell kept on one line: a number broken at its point misreads.
  const auto celda = [](const QString& texto) {
    return QStringLiteral("<td align=\"right\" style=\"white-space:nowrap\">%1</td>").arg(texto);
  };
  QString meses = QStringLiteral("<tr><td style=\"white-space:nowrap\">Mes</td>");
  QString factores = QStringLiteral("<tr><td style=\"white-space:nowrap\">Factor [p.u.]</td>");
  QString energias = QStringLiteral("<tr><td style=\"white-space:nowrap\">Energía [Wh/día]</td>");
  // FactoresEstacionales and EnergiaMediaDiariaDelMes are indexed from 0 here; the header shows m
  // + 1 so months read 1 to 12.
  for (int m = 0; m < 12; ++m) {
    meses += celda(QStringLiteral("<b>%1</b>").arg(m + 1));
    factores += celda(N(e.FactoresEstacionales[m], 2));
    energias += celda(N(e.EnergiaMediaDiariaDelMes(m), 0));
  }
  t += QStringLiteral(
      "<p>Consumo de cada mes: factor de estacionalidad y energía media diaria.</p>");
  // Each row string was opened without its closing tag, so each is closed here in order: months,
  // factors, energies.
  t += QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\">") +
       meses + QStringLiteral("</tr>") + factores + QStringLiteral("</tr>") + energias +
       QStringLiteral("</tr></table>");
  return t;
}

QString Baterias(const Escenario& e) {
  // Usable capacity is the rated Ah times the allowed depth: 200 Ah × 0.5 = 100 Ah, which at 12 V
  // is 1.2 kWh.
  const double kWh = e.Capacidad * e.Tension / 1000;
  const double usable = e.Capacidad * e.ProfundidadPermitida;
  QString filas;
  filas += Fila(QStringLiteral("Capacidad del banco (20 h)"),
                QStringLiteral("%1 Ah = %2 kWh").arg(N(e.Capacidad, 1), N(kWh, 2)));
  filas += Fila(QStringLiteral("Tensión nominal"), N(e.Tension, 1) + QStringLiteral(" V"));
  filas += Fila(QStringLiteral("Profundidad de descarga permitida"),
                N(e.ProfundidadPermitida, 3) + QStringLiteral(" p.u."));
  filas +=
      Fila(QStringLiteral("Capacidad utilizable"),
           QStringLiteral("%1 Ah = %2 kWh").arg(N(usable, 1), N(usable * e.Tension / 1000, 2)));
  filas += Fila(QStringLiteral("Rendimiento de carga"),
                N(e.RendimientoCarga, 3) + QStringLiteral(" p.u."));
  filas += Fila(QStringLiteral("Corriente máxima de descarga"),
                N(e.ImaxDescarga, 1) + QStringLiteral(" A"));
  filas += Fila(QStringLiteral("Corriente máxima de recarga"),
                N(e.ImaxRecarga, 1) + QStringLiteral(" A"));
  filas += Fila(QStringLiteral("Temperatura nominal"),
                N(e.TemperaturaNominal, 1) + QStringLiteral(" ºC"));
  filas += Fila(QStringLiteral("Coeficiente térmico de la capacidad"),
                N(e.CoeficienteTermico, 5) + QStringLiteral(" 1/ºC"));
  // Takes depth first and cycles second, while the text prints cycles first; the calls below pass
  // them in that order.
  const auto punto = [](double profundidad, double ciclos) {
    return QStringLiteral("%1 ciclos a %2 p.u. de descarga").arg(N(ciclos, 0), N(profundidad, 3));
  };
  filas += Fila(QStringLiteral("Curva de vida útil, punto 1"),
                punto(e.VidaUtil_Profundidad1, e.VidaUtil_Ciclos1));
  filas += Fila(QStringLiteral("Curva de vida útil, punto 2"),
                punto(e.VidaUtil_Profundidad2, e.VidaUtil_Ciclos2));
  return QStringLiteral("<h2>Banco de baterías</h2>") + Tabla(filas);
}

// Money to the cent in the report's currency.
QString Dinero(double x, const QString& moneda) {
  return QString::fromStdString(FormatoFijo(x, 12, 2)) + QStringLiteral(" ") + moneda;
}

// "Costos": the life-cycle account of the study and its yearly cash flow;
// empty when the study has no costs (its scenario gives no prices).
QString Costos(QTextDocument& documento, const Escenario& e, const TResultadoEstudio& r,
               const QString& moneda) {
  // Two ways to have no section: the results carry no costs, or CostosDelEstudio returns no value.
  // Either way the report goes straight on to the charts.
  if (!ConCostos(r)) return QString();
  const std::optional<TCostos> costos = CostosDelEstudio(e, r);
  if (!costos) return QString();
  const TPrecios precios = PreciosDelEscenario(e);
  double reemplazos = 0;
  // Adds the present value of every battery replacement; with none, the row shows zero and the
  // count (0).
  for (const TReemplazo& k : costos->Reemplazos) reemplazos += k.Costo.Descontado;
  // The yearly running costs are one annuity of O&M plus the unserved
  // energy's price; each part gets its share of the annuity's present worth.
  const double noServida = r.EnergiaNoServidaMedia * precios.CostoEnergiaNoServida;  // [$/año]
  const double anual = precios.CostoAnual + noServida;
  // Splits the discounted running cost by each part's share of the yearly amount. For example,
  // CostoAnual 100 and unserved 50 give a share of 1/3, so a discounted 1500 becomes 1000 of O&M
  // and 500 of energy. With nothing per year, the guard puts it all under operation.
  const double parteNoServida = anual > 0 ? noServida / anual : 0;
  const double operacion = costos->CostoOperacion.Descontado * (1 - parteNoServida);
  const double energia = costos->CostoOperacion.Descontado * parteNoServida;
  const std::vector<TFilaDeResultado> cifras = FilasDeCostos(r);
  // Relies on FilasDeCostos returning at least one row, with the energy cost as its last.
  const TFilaDeResultado& lcoe = cifras.back();
  QString filas;
  filas += Fila(QStringLiteral("Costo inicial"), Dinero(costos->CostoInicial, moneda));
  filas +=
      Fila(QStringLiteral("Reemplazos del banco de baterías (%1)").arg(costos->Reemplazos.size()),
           Dinero(reemplazos, moneda));
  filas += Fila(QStringLiteral("Valor residual del banco al final"),
                Dinero(-costos->Salvamento.Descontado, moneda));
  filas += Fila(QStringLiteral("Operación y mantenimiento"), Dinero(operacion, moneda));
  filas += Fila(QStringLiteral("Energía no servida"), Dinero(energia, moneda));
  filas +=
      Fila(QStringLiteral("Costo del ciclo de vida"), Dinero(costos->CostoCicloDeVida, moneda));
  filas += Fila(
      QStringLiteral("Costo de la energía"),
      Html(lcoe.Valor) + (lcoe.Unidad.empty()
                              ? QString()
                              : QStringLiteral(" ") + Html(UnidadEnMoneda(lcoe.Unidad, moneda))));
  QString t = QStringLiteral("<h2 style=\"page-break-before: always\">Costos</h2>");
  t += QStringLiteral(
           "<p>Montos en valor presente: vida del proyecto %1 años, tasa de "
           "descuento <span style=\"white-space:nowrap\">%2 %/año</span>.</p>")
           .arg(N(precios.VidaDelProyecto, 0), N(precios.TasaDeDescuento, 2));
  t += Tabla(filas);
  const std::unique_ptr<QChart> flujo = GraficoFlujoDeCaja(*costos, moneda);
  // Drawn at the same 860×520 layout as the study charts, so it prints 480×290 pt.
  t += Imagen(documento, QStringLiteral("grFlujoDeCaja"), *flujo, 860, 520);
  t += QStringLiteral(
      "<p align=\"center\"><i>Flujo de caja de cada año: lo pagado y su valor presente; el "
      "año 0 es la inversión inicial y el valor residual se acredita en el último.</i></p>");
  return t;
}

// What each chart of the study shows, under its picture.
QString Leyenda(const QString& nombre) {
  // A name not listed here gets an empty caption; the caller still writes an empty centered
  // paragraph under its picture.
  if (nombre == QLatin1String("grDeficit"))
    return QStringLiteral("Días de déficit de cada año completo simulado.");
  if (nombre == QLatin1String("grExceso"))
    return QStringLiteral("Días de exceso de cada año completo simulado.");
  if (nombre == QLatin1String("grVida"))
    return QStringLiteral("Vida de la batería estimada por su desgaste de ciclado.");
  if (nombre == QLatin1String("grBalance"))
    return QStringLiteral("Balance mensual de energía en kWh/mes, promedio de los años simulados.");
  if (nombre == QLatin1String("grSemana"))
    return QStringLiteral("Carga de la batería hora a hora durante una semana de invierno.");
  return QString();
}

}  // namespace

// Sections go in this order: title and date, system, results, load, battery, costs (possibly
// empty), then the study's charts. Every picture is registered in `documento` before setHtml, and
// printing comes last.
void EscribirInforme(const QString& archivo, const Escenario& escenario,
                     const QString& nombreEscenario, const TResultadoEstudio& resultado,
                     const TSeriesEstudio& series, const QDateTime& fecha,
                     const TOrigenDelSol* sol) {
  QTextDocument documento;
  // The file's name only: where it lies on the user's disk is no business
  // of the report's reader.
  const QString nombre = QFileInfo(nombreEscenario).fileName();
  // Day-first date with hours and minutes, e.g. "17/12/2026 09:30".
  QString html = QStringLiteral("<html><body><h1>Informe del estudio</h1><p>%1</p>")
                     .arg(fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
  html += Sistema(escenario, nombre);
  html += Resultados(resultado, sol);
  html += Carga(documento, escenario);
  html += Baterias(escenario);
  // SimboloDeMoneda supplies the currency text used in every money figure and unit of the cost
  // section.
  html += Costos(documento, escenario, resultado, SimboloDeMoneda());

  // The study's charts two to a page.
  constexpr int ancho = 860, alto = 520;
  std::vector<TGraficoDelEstudio> graficos = GraficosDelEstudio(resultado, series);
  for (std::size_t k = 0; k < graficos.size(); ++k) {
    // Even positions start a new page, so charts pair as 0–1, 2–3 and so on; five charts fill
    // pages of two, two and one.
    const QString salto =
        k % 2 == 0 ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
    html += Imagen(documento, graficos[k].Nombre, *graficos[k].Grafico, ancho, alto, salto);
    html += QStringLiteral("<p align=\"center\"><i>%1</i></p>").arg(Leyenda(graficos[k].Nombre));
  }
  html += QStringLiteral("</body></html>");
  // Set only once all fragments and resources are ready; the document is laid out from this single
  // string.
  documento.setHtml(html);
  // Any write failure surfaces here as an ErrorAlbor, after all of the layout work.
  Imprimir(archivo, documento, QStringLiteral("Informe del estudio"));
}

namespace {

// Hours of the day as ranges a person reads: "de 19 a 23 h, de 6 a 8 h";
// an hour h is the clock's hour from h to h + 1.
QString Horario(const std::array<bool, 24>& horas) {
  QStringList tramos;
  // h is advanced inside the body, not in the loop header. For example, hours 6–7 and 19–22 set
  // give "de 6 a 8 h, de 19 a 23 h". Ranges do not wrap past midnight: hours 22, 23 and 0 give "de
  // 0 a 1 h, de 22 a 24 h".
  for (int h = 0; h < 24;) {
    if (!horas[static_cast<std::size_t>(h)]) {
      ++h;
      continue;
    }
    const int desde = h;
    while (h < 24 && horas[static_cast<std::size_t>(h)]) ++h;
    tramos << QStringLiteral("de %1 a %2 h").arg(desde).arg(h);
  }
  // Only a single run covering all 24 hours reads as the whole day.
  if (tramos.size() == 1 && tramos.front() == QLatin1String("de 0 a 24 h"))
    return QStringLiteral("todo el día");
  // With no hour set, the result is "nunca".
  return tramos.isEmpty() ? QStringLiteral("nunca") : tramos.join(QStringLiteral(", "));
}

// "17 de diciembre de 2026": a date no reader takes for a path or misreads
// as month first.
QString FechaEnPalabras(const QDate& fecha) {
  // Indexed by month() - 1, so a valid date is required, with months 1 to 12.
  static const char* const meses[12] = {"enero",      "febrero", "marzo",     "abril",
                                        "mayo",       "junio",   "julio",     "agosto",
                                        "septiembre", "octubre", "noviembre", "diciembre"};
  return QStringLiteral("%1 de %2 de %3")
      .arg(fecha.day())
      .arg(QString::fromUtf8(meses[fecha.month() - 1]))
      .arg(fecha.year());
}

QString Portada(const Escenario& e, const QDateTime& fecha) {
  // An empty client name still gives the cover a line, with a placeholder in its place.
  const QString cliente =
      e.Cliente.empty() ? QStringLiteral("(sin nombre del cliente)") : Html(e.Cliente);
  QString t = QStringLiteral(
      "<p style=\"margin-top:200px\" align=\"center\"><span style=\"font-size:xx-large\"><b>"
      "Informe para el cliente</b></span></p>");
  t += QStringLiteral(
           "<p align=\"center\" style=\"margin-top:40px\"><span style=\"font-size:x-large\">"
           "%1</span></p>")
           .arg(cliente);
  // The place line is left out entirely when the scenario gives none.
  if (!e.Lugar.empty()) {
    t += QStringLiteral("<p align=\"center\"><span style=\"font-size:large\">%1</span></p>")
             .arg(Html(e.Lugar));
  }
  t += QStringLiteral("<p align=\"center\">Ubicación: latitud %1, longitud %2</p>")
           .arg(Coordenada(e.Latitud, "S", "N"), Coordenada(e.Longitud, "O", "E"));
  t += QStringLiteral(
           "<p align=\"center\" style=\"margin-top:40px\">Sistema fotovoltaico aislado: "
           "dimensionado y simulación</p><p align=\"center\">%1</p>")
           .arg(FechaEnPalabras(fecha.date()));
  return t;
}

QString NombreDelRegulador(const Escenario& e) {
  // Regulator codes: 1 is MPPT with its efficiency, 2 is PWM, and any other value is shown as not
  // indicated.
  switch (e.Regulador) {
    case 1:
      return QStringLiteral("MPPT (seguidor del punto de máxima potencia), rendimiento %1")
          .arg(N(e.RendimientoMPPT, 2));
    case 2: return QStringLiteral("PWM (los paneles trabajan a la tensión de la batería)");
    default: return QStringLiteral("sin indicar el tipo");
  }
}

QString SistemaEnPalabras(const Escenario& e, const TEquiposDelSistema& q) {
  // Bank energy, usable energy and autonomy days come from CapacidadDelBanco, given the yearly
  // mean daily consumption.
  const TCapacidadBanco banco = CapacidadDelBanco(e, e.ConsumoMedioDiario());
  QString filas;
  filas += Fila(QStringLiteral("Paneles solares"),
                QStringLiteral("%1 Wp en total: %2 %3 de %4 Wp")
                    .arg(N(q.PotenciaPico, 0))
                    .arg(e.NPaneles)
                    .arg(e.NPaneles == 1 ? QStringLiteral("panel") : QStringLiteral("paneles"))
                    .arg(N(e.PotenciaPicoPorPanel, 0)));
  if (e.UnAnguloPorMes > 0) {
    filas += Fila(QStringLiteral("Inclinación"),
                  QStringLiteral("cambia cada mes, de %1º a %2º sobre la horizontal")
                      .arg(N(e.AnguloMensualMinimo(), 1), N(e.AnguloMensualMaximo(), 1)));
  } else {
    filas += Fila(QStringLiteral("Inclinación"),
                  N(e.Angulo, 1) + QStringLiteral("º sobre la horizontal"));
  }
  filas += Fila(QStringLiteral("Batería"),
                QStringLiteral("%1 kWh: %2 Ah a %3 V")
                    .arg(N(banco.EnergiaKWh, 2), N(e.Capacidad, 0), N(e.Tension, 0)));
  filas += Fila(QStringLiteral("Energía utilizable"),
                QStringLiteral("%1 kWh (descarga hasta %2 %), %3 días de autonomía")
                    .arg(N(banco.UtilKWh, 2), N(100 * e.ProfundidadPermitida, 0),
                         N(banco.DiasDeAutonomia, 1)));
  // A chemistry that BuscarQuimica cannot find (null) reads "sin indicar" instead of a name.
  const TQuimicaBateria* const quimica = BuscarQuimica(e.QuimicaBateria);
  filas += Fila(QStringLiteral("Tipo de batería"),
                quimica ? Html(std::string(quimica->Nombre)) : QStringLiteral("sin indicar"));
  // A zero or negative calendar life counts as not given; the losses row below follows the same
  // rule.
  filas += Fila(QStringLiteral("Vida de calendario de la batería"),
                e.VidaCalendario > 0 ? N(e.VidaCalendario, 1) + QStringLiteral(" años")
                                     : QStringLiteral("sin indicar"));
  filas += Fila(QStringLiteral("Regulador de carga"), NombreDelRegulador(e));
  filas += Fila(QStringLiteral("Corriente del regulador"),
                QStringLiteral("al menos %1 A (1.25 × %2 A de cortocircuito de los paneles)")
                    .arg(N(q.CorrienteMinimaRegulador, 1), N(q.CorrienteCortocircuito, 1)));
  filas += Fila(QStringLiteral("Inversor"),
                e.PotenciaInversor > 0
                    ? QStringLiteral("%1 W, rendimiento %2 a media potencia")
                          .arg(N(e.PotenciaInversor, 0), N(e.RendimientoInversor50, 2))
                    : QStringLiteral("sin inversor"));
  // The row appears only when there is AC peak load. The "alcanza" verdict is added only when an
  // inverter power is set. The 1.25 factor is stated in the text; both numbers come from
  // EquiposDelSistema.
  if (q.PicoCA > 0) {
    filas += Fila(QStringLiteral("Potencia del inversor"),
                  QStringLiteral("al menos %1 W (1.25 × %2 W de pico de la carga en alterna)%3")
                      .arg(N(q.PotenciaMinimaInversor, 0), N(q.PicoCA, 0),
                           e.PotenciaInversor <= 0 ? QString()
                           : q.InversorAlcanza     ? QStringLiteral(": el elegido alcanza")
                                                   : QStringLiteral(": el elegido no alcanza")));
  }
  filas += Fila(QStringLiteral("Pérdidas del sistema"),
                e.PerdidasSistema > 0
                    ? N(e.PerdidasSistema, 1) + QStringLiteral(" % (cableado, suciedad, desajuste)")
                    : QStringLiteral("sin indicar"));
  return QStringLiteral("<h2 style=\"page-break-before: always\">El sistema</h2>") + Tabla(filas);
}

QString ConsumoParaCliente(QTextDocument& documento, const Escenario& e,
                           const std::vector<TAparato>& aparatos) {
  QString t = QStringLiteral("<h2 style=\"page-break-before: always\">El consumo</h2>");
  // With an appliance list, the client sees it as a table. Without one, the hourly curve is
  // summarized instead. Both paths end with the yearly mean and the chart.
  if (!aparatos.empty()) {
    const TCurvaDeAparatos curva = CurvaDeAparatos(aparatos);
    // Short headers, told in full above the table: the columns stay wide
    // enough for their numbers and the names keep their words whole.
    const auto celda = [](const QString& texto, bool derecha = true) {
      return QStringLiteral("<td%1>%2</td>")
          .arg(derecha ? QStringLiteral(" align=\"right\"") : QString(), texto);
    };
    t += QStringLiteral(
        "<p>Cada aparato con su potencia [W], la cantidad, las horas de uso por día, el horario "
        "en que se usa, si es de corriente alterna (por el inversor) o continua, y su energía "
        "por día [Wh].</p>");
    QString filas = QStringLiteral(
        "<tr><th>Aparato</th><th>W</th><th>Cant.</th><th>h/día</th>"
        "<th>Horario</th><th>Tipo</th><th>Wh/día</th></tr>");
    for (const TAparato& a : aparatos) {
      // Each row's energy is power × quantity × hours, e.g. 60 W × 2 × 5 h = 600 Wh/día. Hours of
      // use and the schedule are shown as given, without a check of one against the other.
      filas += QStringLiteral("<tr><td>%1</td>").arg(Html(a.Nombre)) + celda(N(a.Potencia, 0)) +
               celda(QString::number(a.Cantidad)) + celda(N(a.HorasDeUso, 1)) +
               celda(Horario(a.Horas), false) +
               celda(a.CA ? QStringLiteral("alterna") : QStringLiteral("continua"), false) +
               celda(N(a.Potencia * a.Cantidad * a.HorasDeUso, 0)) + QStringLiteral("</tr>");
    }
    // Six spanned columns plus the total cell match the seven header columns. The total comes from
    // CurvaDeAparatos, not from adding up the rows here.
    filas += QStringLiteral("<tr><td colspan=\"6\"><b>Total</b></td>") +
             celda(QStringLiteral("<b>%1</b>").arg(N(curva.EnergiaDiaria, 0))) +
             QStringLiteral("</tr>");
    t += QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"100%\">") +
         filas + QStringLiteral("</table>");
    t += Tabla(Fila(QStringLiteral("Potencia de todos los aparatos a la vez, en el peor momento"),
                    N(curva.PotenciaPico, 0) + QStringLiteral(" W")) +
               Fila(QStringLiteral("La misma, de los de alterna"),
                    N(curva.PotenciaPicoCA, 0) + QStringLiteral(" W")));
  } else {
    int horaPico = 0;
    // The strict comparison keeps the earliest hour when several share the highest power.
    for (int h = 1; h < 24; ++h)
      if (e.CurvaDeCarga[h] > e.CurvaDeCarga[horaPico]) horaPico = h;
    t += QStringLiteral("<p>El consumo se describió como la potencia de cada hora del día.</p>");
    t += Tabla(
        Fila(QStringLiteral("Energía de un día"), N(e.EnergiaDiaria(), 0) + QStringLiteral(" Wh")) +
        Fila(QStringLiteral("Hora de más consumo"), QStringLiteral("de %1 a %2 h, %3 W")
                                                        .arg(horaPico)
                                                        .arg(horaPico + 1)
                                                        .arg(N(e.CurvaDeCarga[horaPico], 0))) +
        Fila(QStringLiteral("Parte del consumo en alterna"),
             N(100 * e.FraccionCA, 0) + QStringLiteral(" %")));
  }
  t += Tabla(Fila(QStringLiteral("Consumo medio diario del año, con las variaciones de cada mes"),
                  N(e.ConsumoMedioDiario(), 0) + QStringLiteral(" Wh/día")));
  const std::unique_ptr<QChart> grafico = GraficoCurvaDeCarga(e.CurvaDeCarga);
  // The same resource name as in the technical report is fine: each report has its own document.
  t += Imagen(documento, QStringLiteral("grCurvaDeCarga"), *grafico, 640, 300);
  t += QStringLiteral(
      "<p align=\"center\"><i>Potencia media de cada hora de un día típico.</i></p>");
  return t;
}

// Verdict and yearly figures in client words, then a month-by-month energy balance with a year
// row.
QString ResultadosParaCliente(const TResultadoEstudio& r, const TSeriesEstudio& s) {
  const QString color = r.Cumple ? QStringLiteral("#1e7a3c") : QStringLiteral("#b42828");
  QString t = QStringLiteral("<h2 style=\"page-break-before: always\">Resultados</h2>");
  t += QStringLiteral("<p style=\"font-size:large; color:%1\"><b>%2</b></p>")
           .arg(color, Html(VeredictoParaElCliente(r)));
  QString filas;
  filas += Fila(QStringLiteral("Días con algún corte, promedio"),
                N(r.DiasConCorteEsperados, 1) + QStringLiteral(" días por año"));
  filas += Fila(QStringLiteral("Días con algún corte, 9 de cada 10 años no más de"),
                N(r.DiasConCorteNoExcedidos90, 1) + QStringLiteral(" días por año"));
  filas += Fila(QStringLiteral("Consumo que queda sin servir"),
                N(r.PorcentajeNoServido, 1) + QStringLiteral(" %"));
  filas += Fila(QStringLiteral("Días con la batería llena"),
                N(r.DiasConBateriaLlenaEsperados, 0) + QStringLiteral(" por año"));
  // With no battery-life value, the text says the battery did not wear during the simulated span.
  filas += Fila(QStringLiteral("Vida esperada de la batería"),
                r.AniosVidaBateria ? N(*r.AniosVidaBateria, 1) + QStringLiteral(" años")
                                   : QStringLiteral("no se desgastó en lo simulado"));
  t += Tabla(filas);

  // The monthly balance, a mean year: what the load asked, what the panels
  // gave, what went unserved and what was left over.
  const double estados[12] = {
      r.EstadoDeCargaMedio01, r.EstadoDeCargaMedio02, r.EstadoDeCargaMedio03,
      r.EstadoDeCargaMedio04, r.EstadoDeCargaMedio05, r.EstadoDeCargaMedio06,
      r.EstadoDeCargaMedio07, r.EstadoDeCargaMedio08, r.EstadoDeCargaMedio09,
      r.EstadoDeCargaMedio10, r.EstadoDeCargaMedio11, r.EstadoDeCargaMedio12};
  static const char* const meses[12] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                        "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
  const auto celda = [](const QString& texto) {
    return QStringLiteral("<td align=\"right\">%1</td>").arg(texto);
  };
  QString balance = QStringLiteral(
      "<tr><th>Mes</th><th>Consumo [kWh]</th><th>Producción solar [kWh]</th>"
      "<th>Sin servir [kWh]</th><th>Sobrante [kWh]</th><th>Carga media de la batería [%]</th>"
      "</tr>");
  // Accumulates the four energy columns over all twelve months for the "Año" row.
  TBalanceMes total;
  for (std::size_t m = 0; m < 12; ++m) {
    const TBalanceMes& b = s.BalanceMensual[m];
    total.Carga += b.Carga;
    total.ProducidaFV += b.ProducidaFV;
    total.NoServida += b.NoServida;
    total.Desperdiciada += b.Desperdiciada;
    balance += QStringLiteral("<tr><td>%1</td>").arg(QString::fromUtf8(meses[m])) +
               celda(N(b.Carga, 1)) + celda(N(b.ProducidaFV, 1)) + celda(N(b.NoServida, 1)) +
               celda(N(b.Desperdiciada, 1)) + celda(N(100 * estados[m], 0)) +
               QStringLiteral("</tr>");
  }
  // The year row leaves the charge column empty, since mean charge levels are not summed.
  balance += QStringLiteral("<tr><td><b>Año</b></td>") + celda(N(total.Carga, 1)) +
             celda(N(total.ProducidaFV, 1)) + celda(N(total.NoServida, 1)) +
             celda(N(total.Desperdiciada, 1)) + QStringLiteral("<td></td></tr>");
  t += QStringLiteral("<h3>Balance de cada mes</h3><p>Promedio de los años simulados.</p>");
  t += QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"100%\">") +
       balance + QStringLiteral("</table>");
  return t;
}

QString Supuestos(const Escenario& e, const TEquiposDelSistema& q, const TResultadoEstudio& r,
                  const TOrigenDelSol* sol) {
  QString t =
      QStringLiteral("<h2 style=\"page-break-before: always\">Supuestos y advertencias</h2><ul>");
  // Each assumption text is escaped and given its own list item, in the order
  // SupuestosParaElCliente returns them.
  for (const std::string& s : SupuestosParaElCliente(e, q, r, sol))
    t += QStringLiteral("<li>%1</li>").arg(Html(s));
  return t + QStringLiteral("</ul>");
}

}  // namespace

void EscribirInformeParaCliente(const QString& archivo, const Escenario& escenario,
                                const std::vector<TAparato>& aparatos,
                                const TResultadoEstudio& resultado, const TSeriesEstudio& series,
                                const TOrigenDelSol* sol, const QDateTime& fecha) {
  // The equipment sizing is computed once and shared by the system section and the assumptions, so
  // both state the same figures.
  const TEquiposDelSistema equipos = EquiposDelSistema(escenario, aparatos);
  QTextDocument documento;
  // Page order: cover, system, consumption, results, assumptions. Each section after the cover
  // opens with a heading that breaks to a new page.
  QString html = QStringLiteral("<html><body>");
  html += Portada(escenario, fecha);
  html += SistemaEnPalabras(escenario, equipos);
  html += ConsumoParaCliente(documento, escenario, aparatos);
  html += ResultadosParaCliente(resultado, series);
  html += Supuestos(escenario, equipos, resultado, sol);
  html += QStringLiteral("</body></html>");
  documento.setHtml(html);
  // As with the technical report, the file is replaced only when the whole PDF was written.
  Imprimir(archivo, documento, QStringLiteral("Informe para el cliente"));
}
}  // namespace albor
