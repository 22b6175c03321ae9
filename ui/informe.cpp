#include "ui/informe.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include "numeric/errores.h"
#include "presentacion/textosresultado.h"
#include "ui/graficos.h"
#include "ui/resumenes.h"

namespace albor {

namespace {

[[noreturn]] void NoSePuedeEscribir(const QString& archivo, const QSaveFile& salida) {
  throw ErrorAlbor(
      ("No se puede escribir el informe " + archivo + ": " + salida.errorString()).toStdString(),
      ClaseDeError::EntradaSalida);
}

QString Html(const std::string& texto) { return QString::fromStdString(texto).toHtmlEscaped(); }

QString Fila(const QString& titulo, const QString& valor) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(titulo, valor);
}

QString Datos(const Escenario& e, const QString& nombreEscenario) {
  QString simulacion = QString::fromStdString(TextoSimulacion(e));
  simulacion.replace(QChar('\r'), QChar('\n'));
  QString t = QStringLiteral("<h2>Datos del escenario</h2><table cellpadding=\"4\">");
  t += Fila(QStringLiteral("Archivo"), nombreEscenario.isEmpty() ? QStringLiteral("(sin guardar)")
                                                                 : nombreEscenario.toHtmlEscaped());
  t += Fila(QStringLiteral("Ubicación"), Html(TextoUbicacion(e)));
  t += Fila(QStringLiteral("Carga"), Html(TextoCarga(e)));
  t += Fila(QStringLiteral("Paneles"), Html(TextoPaneles(e)));
  t += Fila(QStringLiteral("Baterías"), Html(TextoBaterias(e)));
  t += Fila(QStringLiteral("Simulación"),
            simulacion.toHtmlEscaped().replace(QChar('\n'), QStringLiteral("<br>")));
  t += Fila(QStringLiteral("Años a simular"), QString::number(e.AniosASimular()));
  t += Fila(QStringLiteral("Días de déficit permitidos"),
            QStringLiteral("%1 días/año").arg(e.DiasDeDeficitPermitidos));
  return t + QStringLiteral("</table>");
}

QString Resultados(const TResultadoEstudio& r) {
  QString t = QStringLiteral("<h2>Resultados</h2><table cellpadding=\"4\">");
  for (const TFilaDeResultado& f : FilasDeResultado(r)) {
    QString titulo = QString::fromStdString(f.Titulo).trimmed();
    if (titulo.endsWith(QChar(':'))) titulo.chop(1);
    t += Fila(titulo.toHtmlEscaped(), Html(f.Valor + (f.Unidad.empty() ? "" : " " + f.Unidad)));
  }
  t += QStringLiteral("</table>");
  const QString color = r.Cumple ? QStringLiteral("#1e7a3c") : QStringLiteral("#b42828");
  t += QStringLiteral("<p style=\"font-size:large; color:%1\"><b>%2</b></p>")
           .arg(color, Html(TextoVeredicto(r)));
  const std::string aviso = TextoAvisoUbicacion(r);
  if (!aviso.empty()) t += QStringLiteral("<p><i>%1</i></p>").arg(Html(aviso));
  return t;
}

}  // namespace

void EscribirInforme(const QString& archivo, const Escenario& escenario,
                     const QString& nombreEscenario, const TResultadoEstudio& resultado,
                     const TSeriesEstudio& series, const QDateTime& fecha) {
  QTextDocument documento;
  QString html = QStringLiteral("<html><body><h1>Informe del estudio</h1><p>%1</p>")
                     .arg(fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
  html += Datos(escenario, nombreEscenario);
  html += Resultados(resultado);

  // The charts as pictures, two to a page: laid out as on a screen, drawn
  // at twice that for print, shown across the page's width.
  constexpr int ancho = 860, alto = 520, anchoEnPagina = 480;  // [pt] of 493 across
  std::vector<TGraficoDelEstudio> graficos = GraficosDelEstudio(resultado, series);
  for (std::size_t k = 0; k < graficos.size(); ++k) {
    const QUrl nombre(QStringLiteral("grafico:") + graficos[k].Nombre);
    documento.addResource(QTextDocument::ImageResource, nombre,
                          ImagenDelGrafico(*graficos[k].Grafico, ancho, alto, 2));
    const QString salto =
        k % 2 == 0 ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
    html += QStringLiteral("<p%1><img src=\"%2\" width=\"%3\" height=\"%4\"></p>")
                .arg(salto, nombre.toString())
                .arg(anchoEnPagina)
                .arg(anchoEnPagina * alto / ancho);
  }
  html += QStringLiteral("</body></html>");
  documento.setHtml(html);

  QSaveFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly)) NoSePuedeEscribir(archivo, salida);
  {
    QPdfWriter pdf(&salida);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Informe del estudio"));
    pdf.setCreator(QStringLiteral("Albor"));
    documento.print(&pdf);
  }
  if (!salida.commit()) NoSePuedeEscribir(archivo, salida);
}

}  // namespace albor
