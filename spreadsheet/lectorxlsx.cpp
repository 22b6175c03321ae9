// Reading an .xlsx workbook: a zip archive of XML parts (ECMA-376, Office
// Open XML, part 1). The walk is: _rels/.rels names the workbook part; the
// workbook lists its sheets in order with relationship ids; the workbook's
// relationships give each sheet's part and the shared-string table.
//
// The archive comes from outside the program (whatever the user's
// application saved), so nothing in it is trusted: entry sizes are counted
// while inflating, not taken from the archive's directory, and a document
// type declaration (the door to external and expanding entities) refuses
// the file.
#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "spreadsheet/errorhoja.h"
#include "spreadsheet/libro.h"

namespace albor {

namespace {

// Every structural fault in the archive ends here as an ErrorHoja of class EntradaSalida that
// names the file and the cause. It never returns.
[[noreturn]] void Malformado(const std::filesystem::path& archivo, const std::string& causa) {
  throw ErrorHoja(
      "El archivo " + archivo.string() + " no es un libro de Excel (.xlsx) válido: " + causa + ".",
      ClaseDeError::EntradaSalida);
}

// Reports an exceeded limit together with the limit's value. Like Malformado, it throws instead of
// returning.
[[noreturn]] void Excesivo(const std::filesystem::path& archivo, const std::string& que,
                           std::uint64_t limite) {
  throw ErrorHoja("El archivo " + archivo.string() + " es demasiado grande para leerlo: " + que +
                      " supera el límite de " + std::to_string(limite) + ".",
                  ClaseDeError::EntradaSalida);
}

// What the reader keeps of the workbook in memory, counted as it is kept:
// the relationships, the sheet list, the shared-string table and the cells.
// The archive's limits bound what is inflated; this bounds what it turns
// into, where a few bytes of XML may stand for many more in memory.
class Presupuesto {
 public:
  // Keeps the path by reference for its messages, so the path must outlive the budget.
  Presupuesto(const std::filesystem::path& archivo, std::uint64_t limite)
      : archivo_(archivo), limite_(limite) {}
  // Adds first and then checks, so the call that crosses the limit is the one that throws. The
  // total only grows, summed over every part of the workbook.
  void Sumar(std::uint64_t bytes) {
    usados_ += bytes;
    if (usados_ > limite_) Excesivo(archivo_, "lo que el libro ocupa en memoria", limite_);
  }
  void SumarTexto(const std::string& texto) { Sumar(sizeof(std::string) + texto.size()); }

 private:
  const std::filesystem::path& archivo_;
  const std::uint64_t limite_;
  std::uint64_t usados_ = 0;
};

// Receives the elements of one XML part by local name (the namespace is
// dropped: every part read here has one vocabulary).
class ManejadorXml {
 public:
  virtual ~ManejadorXml() = default;
  virtual void Inicio(std::string_view nombre, const XML_Char** atributos) = 0;
  virtual void Fin(std::string_view nombre) = 0;
  virtual void Texto(std::string_view texto) = 0;
};

// The parser is created with ' ' as the namespace separator, so a qualified name arrives as the
// namespace URI, a space and the local name. The text after the last space is returned; an
// unqualified name is returned whole.
std::string_view NombreLocal(const XML_Char* nombre) {
  const std::string_view completo(nombre);
  const auto separador = completo.rfind(' ');
  return separador == std::string_view::npos ? completo : completo.substr(separador + 1);
}

// expat passes attributes as a null-terminated array of name/value pairs. Matching by local name
// lets "id" find a prefixed relationship-id attribute, whose prefix has become a namespace URI.
// The first match wins, and nullptr means the attribute is absent.
const char* Atributo(const XML_Char** atributos, std::string_view nombre) {
  for (int i = 0; atributos[i]; i += 2) {
    if (NombreLocal(atributos[i]) == nombre) return atributos[i + 1];
  }
  return nullptr;
}

struct LiberarParser {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
struct CerrarZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct CerrarEntrada {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// One parse of one part. Exceptions never cross expat's C frames: a handler
// that throws stops the parser and the exception is thrown again after
// XML_Parse returns.
class Parseo {
 public:
  // The callbacks find this object through expat's user-data pointer, so it must stay at one
  // address while the parse runs. The path is held by reference; the part name is copied for
  // messages.
  Parseo(ManejadorXml& manejador, const std::filesystem::path& archivo, const std::string& parte)
      : manejador_(manejador),
        archivo_(archivo),
        parte_(parte),
        parser_(XML_ParserCreateNS(nullptr, ' ')) {
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &Parseo::AlIniciar, &Parseo::AlTerminar);
    XML_SetCharacterDataHandler(parser_.get(), &Parseo::AlLeerTexto);
    // No part of a workbook declares a document type; one that does is
    // refused before any entity in it can be defined or fetched.
    XML_SetStartDoctypeDeclHandler(parser_.get(), &Parseo::AlDeclararTipo);
    XML_SetEntityDeclHandler(parser_.get(), &Parseo::AlDeclararEntidad);
    XML_SetExternalEntityRefHandler(parser_.get(), &Parseo::AlReferirEntidadExterna);
    // Parameter entities are never parsed, so no external subset is ever loaded.
    XML_SetParamEntityParsing(parser_.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  }

  // Feeds one chunk. After the last chunk the caller passes final=true once, with no data, so
  // expat can report an unfinished document. The cast of n to int holds because the chunks come
  // from a 64 KiB buffer.
  void Trozo(const char* datos, std::size_t n, bool final) {
    if (XML_Parse(parser_.get(), datos, static_cast<int>(n), final ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_ERROR) {
      // A handler's exception is rethrown in preference to expat's own error, which after
      // XML_StopParser would only say that parsing was aborted.
      if (excepcion_) std::rethrow_exception(excepcion_);
      Malformado(archivo_, "XML incorrecto en " + parte_ + ", línea " +
                               std::to_string(XML_GetCurrentLineNumber(parser_.get())) + ": " +
                               XML_ErrorString(XML_GetErrorCode(parser_.get())));
    }
  }

 private:
  // Runs a handler with its exceptions caught: the first one is kept, the parser is stopped
  // without resumption, and any callback expat still delivers afterwards is ignored.
  template <typename F>
  static void Proteger(void* datos, F&& f) {
    auto* const p = static_cast<Parseo*>(datos);
    if (p->excepcion_) return;
    try {
      f(*p);
    } catch (...) {
      p->excepcion_ = std::current_exception();
      XML_StopParser(p->parser_.get(), XML_FALSE);
    }
  }
  static void AlIniciar(void* datos, const XML_Char* nombre, const XML_Char** atributos) {
    Proteger(datos, [&](Parseo& p) { p.manejador_.Inicio(NombreLocal(nombre), atributos); });
  }
  static void AlTerminar(void* datos, const XML_Char* nombre) {
    Proteger(datos, [&](Parseo& p) { p.manejador_.Fin(NombreLocal(nombre)); });
  }
  static void AlLeerTexto(void* datos, const XML_Char* texto, int n) {
    Proteger(datos, [&](Parseo& p) {
      p.manejador_.Texto(std::string_view(texto, static_cast<std::size_t>(n)));
    });
  }
  // A DOCTYPE of any form stops the parse before its internal subset can declare entities.
  static void AlDeclararTipo(void* datos, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Proteger(datos, [](Parseo& p) {
      Malformado(p.archivo_, p.parte_ + " declara un tipo de documento (DTD), que no se admite");
    });
  }
  // Any entity declaration also stops the parse, with a message of its own.
  static void AlDeclararEntidad(void* datos, const XML_Char*, int, const XML_Char*, int,
                                const XML_Char*, const XML_Char*, const XML_Char*,
                                const XML_Char*) {
    Proteger(datos, [](Parseo& p) {
      Malformado(p.archivo_, p.parte_ + " declara entidades, que no se admiten");
    });
  }
  // Returning XML_STATUS_ERROR refuses every external entity reference. No exception is stored on
  // this path, so expat's own error reaches Trozo and is reported as incorrect XML.
  static int AlReferirEntidadExterna(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                     const XML_Char*) {
    return XML_STATUS_ERROR;
  }

  ManejadorXml& manejador_;
  const std::filesystem::path& archivo_;
  std::string parte_;
  std::unique_ptr<XML_ParserStruct, LiberarParser> parser_;
  std::exception_ptr excepcion_;
};

class ArchivoZip {
 public:
  // Checks the file's size on disk before opening, then the entry count from the directory. Both
  // limits throw before anything is inflated.
  ArchivoZip(const std::filesystem::path& archivo, const LimitesDeLectura& limites)
      : archivo_(archivo), limites_(limites) {
    std::error_code error;
    const auto tamanio = std::filesystem::file_size(archivo, error);
    if (error) {
      throw ErrorHoja("No se puede leer el libro " + archivo.string() + ": " +
                          TextoDeErrorDelSistema(error.value()),
                      ClaseDeError::EntradaSalida);
    }
    if (tamanio > limites.tamanioDelArchivo) {
      Excesivo(archivo, "el archivo (" + std::to_string(tamanio) + " bytes)",
               limites.tamanioDelArchivo);
    }
    int codigo = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency on open. The temporary path
    // string lives until zip_open returns.
    zip_.reset(zip_open(archivo.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
    if (!zip_) {
      zip_error_t e;
      // zip_open reports failure only as a code, so the code is wrapped in a zip_error_t to get
      // its text.
      zip_error_init_with_code(&e, codigo);
      const std::string causa = zip_error_strerror(&e);
      zip_error_fini(&e);
      Malformado(archivo, "no es un archivo zip legible (" + causa + ")");
    }
    const zip_int64_t entradas = zip_get_num_entries(zip_.get(), 0);
    if (entradas < 0) Malformado(archivo, "el índice del archivo zip no se puede leer");
    if (static_cast<std::uint64_t>(entradas) > limites.entradasDelArchivo) {
      Excesivo(archivo, "la cantidad de entradas (" + std::to_string(entradas) + ")",
               limites.entradasDelArchivo);
    }
  }

  // The entry's index, or none. Part names are compared exactly first and
  // then without regard to ASCII case, as the packaging rules allow.
  std::optional<zip_uint64_t> Buscar(const std::string& parte) const {
    const zip_int64_t i = zip_name_locate(zip_.get(), parte.c_str(), 0);
    if (i >= 0) return static_cast<zip_uint64_t>(i);
    const zip_int64_t j = zip_name_locate(zip_.get(), parte.c_str(), ZIP_FL_NOCASE);
    if (j >= 0) return static_cast<zip_uint64_t>(j);
    return std::nullopt;
  }

  // Inflates the part into the handler; false when the archive has no such part.
  bool Parsear(const std::string& parte, ManejadorXml& manejador) {
    const auto indice = Buscar(parte);
    if (!indice) return false;
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(zip_.get(), *indice, 0, &estado) != 0) {
      Malformado(archivo_, "la entrada " + parte + " no se puede leer");
    }
    // The directory's declared size refuses an oversized entry early. It can understate the real
    // size, so the bytes are also counted as they are inflated below.
    if ((estado.valid & ZIP_STAT_SIZE) && estado.size > limites_.tamanioDeEntrada) {
      Excesivo(archivo_, "la entrada " + parte + " (" + std::to_string(estado.size) + " bytes)",
               limites_.tamanioDeEntrada);
    }
    std::unique_ptr<zip_file_t, CerrarEntrada> entrada(zip_fopen_index(zip_.get(), *indice, 0));
    if (!entrada) {
      Malformado(archivo_,
                 "la entrada " + parte + " no se puede abrir (" + zip_strerror(zip_.get()) + ")");
    }
    Parseo parseo(manejador, archivo_, parte);
    // 64 KiB per read, handed to expat chunk by chunk, so an entry is never held whole in memory.
    std::array<char, 65536> bufer;
    std::uint64_t leido = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(entrada.get(), bufer.data(), bufer.size());
      if (n < 0) {
        Malformado(archivo_, "la entrada " + parte + " está dañada (" +
                                 zip_file_strerror(entrada.get()) + ")");
      }
      if (n == 0) break;
      leido += static_cast<std::uint64_t>(n);
      // totalLeido_ is never reset, so tamanioTotal bounds the sum over every part read from this
      // archive, while leido bounds this entry alone. Example: with a 100 MB total, three 40 MB
      // sheets fail while the third is being inflated.
      totalLeido_ += static_cast<std::uint64_t>(n);
      if (leido > limites_.tamanioDeEntrada) {
        Excesivo(archivo_, "la entrada " + parte + " descomprimida", limites_.tamanioDeEntrada);
      }
      if (totalLeido_ > limites_.tamanioTotal) {
        Excesivo(archivo_, "el contenido descomprimido", limites_.tamanioTotal);
      }
      parseo.Trozo(bufer.data(), static_cast<std::size_t>(n), false);
    }
    // The closing call with no data lets expat report a part that ends inside an element.
    parseo.Trozo(nullptr, 0, true);
    return true;
  }

  // For the parts the workbook cannot do without: a missing one makes the file malformed instead
  // of returning false.
  void ParsearObligatoria(const std::string& parte, ManejadorXml& manejador) {
    if (!Parsear(parte, manejador)) Malformado(archivo_, "falta la parte " + parte);
  }

 private:
  // The path and the limits are held by reference and must outlive the archive object.
  const std::filesystem::path& archivo_;
  const LimitesDeLectura& limites_;
  std::unique_ptr<zip_t, CerrarZip> zip_;
  std::uint64_t totalLeido_ = 0;
};

struct Relacion {
  std::string id, tipo, destino;
};

// Keeps internal relationships that carry Id, Type and Target. External targets are skipped, and
// one missing any of the three attributes is dropped without error.
class LectorDeRelaciones : public ManejadorXml {
 public:
  explicit LectorDeRelaciones(Presupuesto& presupuesto) : presupuesto_(presupuesto) {}
  std::vector<Relacion> relaciones;
  void Inicio(std::string_view nombre, const XML_Char** atributos) override {
    if (nombre != "Relationship") return;
    const char* const modo = Atributo(atributos, "TargetMode");
    if (modo && std::string_view(modo) == "External") return;
    const char* const id = Atributo(atributos, "Id");
    const char* const tipo = Atributo(atributos, "Type");
    const char* const destino = Atributo(atributos, "Target");
    if (id && tipo && destino) {
      relaciones.push_back({id, tipo, destino});
      const Relacion& r = relaciones.back();
      presupuesto_.Sumar(sizeof(Relacion) + r.id.size() + r.tipo.size() + r.destino.size());
    }
  }
  void Fin(std::string_view) override {}
  void Texto(std::string_view) override {}

 private:
  Presupuesto& presupuesto_;
};

struct HojaListada {
  std::string nombre, relacion;
};

// Lists the workbook's sheet elements in document order. The "id" matched is the relationship-id
// attribute (see Atributo). Each listed sheet is also charged a HojaDeLibro, ahead of the sheet
// LeerLibroXlsx may create for it.
class LectorDeLibro : public ManejadorXml {
 public:
  explicit LectorDeLibro(Presupuesto& presupuesto) : presupuesto_(presupuesto) {}
  std::vector<HojaListada> hojas;
  void Inicio(std::string_view nombre, const XML_Char** atributos) override {
    if (nombre != "sheet") return;
    const char* const nombreHoja = Atributo(atributos, "name");
    const char* const id = Atributo(atributos, "id");
    if (nombreHoja && id) {
      hojas.push_back({nombreHoja, id});
      presupuesto_.Sumar(sizeof(HojaListada) + sizeof(HojaDeLibro) + hojas.back().nombre.size() +
                         hojas.back().relacion.size());
    }
  }
  void Fin(std::string_view) override {}
  void Texto(std::string_view) override {}

 private:
  Presupuesto& presupuesto_;
};

// Collects the text of a string item (<si> or <is>): its plain <t>, or the
// <t> of each rich-text run in order; phonetic guides (<rPh>) are not part
// of the text.
class TextoEnriquecido {
 public:
  // Phonetic runs may nest, so a depth counter rather than a flag decides whether a <t> belongs to
  // the text.
  void Inicio(std::string_view nombre) {
    if (nombre == "rPh") ++enFonetica_;
    if (nombre == "t" && enFonetica_ == 0) enTexto_ = true;
  }
  void Fin(std::string_view nombre) {
    if (nombre == "rPh" && enFonetica_ > 0) --enFonetica_;
    if (nombre == "t") enTexto_ = false;
  }
  // expat may deliver text in pieces, so it is appended. Example: <r><t>Ho</t></r><r><t>la</t></r>
  // gives "Hola".
  void Texto(std::string_view texto) {
    if (enTexto_) texto_.append(texto);
  }
  // Returns the collected text and resets all state, so the next item starts clean even after an
  // unbalanced one.
  std::string Tomar() {
    enTexto_ = false;
    enFonetica_ = 0;
    return std::exchange(texto_, {});
  }

 private:
  std::string texto_;
  bool enTexto_ = false;
  int enFonetica_ = 0;
};

class LectorDeTextosCompartidos : public ManejadorXml {
 public:
  explicit LectorDeTextosCompartidos(Presupuesto& presupuesto) : presupuesto_(presupuesto) {}
  std::vector<std::string> textos;
  // Each <si> starts a fresh item, and elements outside items are ignored. The position in textos
  // therefore matches the index that cells of type "s" use.
  void Inicio(std::string_view nombre, const XML_Char**) override {
    if (nombre == "si") {
      enItem_ = true;
      texto_.Tomar();
    } else if (enItem_) {
      texto_.Inicio(nombre);
    }
  }
  void Fin(std::string_view nombre) override {
    if (nombre == "si") {
      // Pushed on every </si>, even for an empty item, so the indexes stay aligned.
      textos.push_back(texto_.Tomar());
      presupuesto_.SumarTexto(textos.back());
      enItem_ = false;
    } else if (enItem_) {
      texto_.Fin(nombre);
    }
  }
  void Texto(std::string_view texto) override { texto_.Texto(texto); }

 private:
  Presupuesto& presupuesto_;
  TextoEnriquecido texto_;
  bool enItem_ = false;
};

// Accepts blanks and tabs around the number but nothing else. The whole remainder must parse, and
// infinities or NaN written as text ("inf", "nan") are refused.
bool LeerReal(std::string_view texto, double& valor) {
  while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
  if (texto.empty()) return false;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return error == std::errc() && fin == texto.data() + texto.size() && std::isfinite(valor);
}

// A kept cell's place in its sheet's map: its key and value and the node's
// links and colour.
constexpr std::uint64_t BytesPorCelda =
    sizeof(std::pair<const std::pair<std::int32_t, std::int32_t>, ValorCelda>) + 4 * sizeof(void*);

class LectorDeHoja : public ManejadorXml {
 public:
  LectorDeHoja(HojaDeLibro& hoja, const std::vector<std::string>& compartidos,
               const std::filesystem::path& archivo, std::uint64_t& celdasLeidas,
               std::uint64_t maximoDeCeldas, Presupuesto& presupuesto)
      : hoja_(hoja),
        compartidos_(compartidos),
        archivo_(archivo),
        celdasLeidas_(celdasLeidas),
        maximoDeCeldas_(maximoDeCeldas),
        presupuesto_(presupuesto) {}

  // Tracks the current row and column so that rows and cells without an "r" attribute continue
  // from the previous position.
  void Inicio(std::string_view nombre, const XML_Char** atributos) override {
    if (nombre == "col") {
      // Column widths [characters], as the file states them (with the
      // application's cell padding included).
      const char* const minimo = Atributo(atributos, "min");
      const char* const maximo = Atributo(atributos, "max");
      const char* const ancho = Atributo(atributos, "width");
      std::int32_t c1 = 0, c2 = 0;
      double w = 0;
      // max must be at least min. A range such as min=3 max=2, a width that is not a number, or a
      // missing attribute leaves those columns alone.
      if (!minimo || !maximo || !ancho || !LeerEntero(minimo, c1, 1, MaximaColumnaDeHoja) ||
          !LeerEntero(maximo, c2, c1, MaximaColumnaDeHoja) || !LeerReal(ancho, w)) {
        return;  // a column without a usable width keeps the default one
      }
      hoja_.anchos.Fijar(c1, c2, w);
    } else if (nombre == "row") {
      const char* const r = Atributo(atributos, "r");
      // Without "r", a row follows the previous one. fila_ starts at 0, so the first such row is
      // row 1.
      std::int32_t f = fila_ + 1;
      if (r && !LeerEntero(r, f, 1, MaximaFilaDeHoja))
        FallaDeHoja("número de fila \"" + std::string(r) + "\"");
      // Needed when "r" is absent: after row MaximaFilaDeHoja, the next implicit row would pass
      // the limit.
      if (f > MaximaFilaDeHoja) FallaDeHoja("demasiadas filas");
      fila_ = f;
      columna_ = 0;
    } else if (nombre == "c") {
      const char* const r = Atributo(atributos, "r");
      // Without "r", a cell takes the next column of the current row, which needs a row to have
      // started.
      std::int32_t f = fila_, c = columna_ + 1;
      if (r) {
        if (!ReferenciaDeCelda(r, f, c))
          FallaDeHoja("referencia de celda \"" + std::string(r) + "\"");
      } else if (fila_ < 1 || c > MaximaColumnaDeHoja) {
        FallaDeHoja("celda sin posición");
      }
      fila_ = f;
      columna_ = c;
      const char* const t = Atributo(atributos, "t");
      // A cell without "t" is numeric, the format's default type.
      tipo_ = t ? t : "n";
      enCelda_ = true;
      // The value and the inline text are reset for each cell, so nothing carries over from the
      // previous one.
      valor_.clear();
      texto_.Tomar();
    } else if (enCelda_) {
      if (nombre == "v") enValor_ = true;
      if (nombre == "is") enTextoEnLinea_ = true;
      // Inside <is> the rich-text collector sees every element, including <is> itself, which it
      // ignores.
      if (enTextoEnLinea_) texto_.Inicio(nombre);
    }
  }

  void Fin(std::string_view nombre) override {
    // A cell is stored when it closes, once its value or inline text is complete.
    if (nombre == "c" && enCelda_) {
      Guardar();
      enCelda_ = false;
    } else if (nombre == "v") {
      enValor_ = false;
    } else if (nombre == "is") {
      enTextoEnLinea_ = false;
    } else if (enTextoEnLinea_) {
      texto_.Fin(nombre);
    }
  }

  void Texto(std::string_view texto) override {
    // Value text may arrive in pieces. Both buffers accumulate, and Guardar uses only the one that
    // matches the cell's type.
    if (enValor_) valor_.append(texto);
    if (enTextoEnLinea_) texto_.Texto(texto);
  }

 private:
  [[noreturn]] void FallaDeHoja(const std::string& que) const {
    Malformado(archivo_, "hoja \"" + hoja_.nombre + "\": " + que);
  }

  // The whole text must parse, with no blanks around it, and the value must lie in [minimo,
  // maximo].
  static bool LeerEntero(std::string_view texto, std::int32_t& valor, std::int32_t minimo,
                         std::int32_t maximo) {
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc() && fin == texto.data() + texto.size() && valor >= minimo &&
           valor <= maximo;
  }

  void Guardar() {
    ValorCelda valor;
    // Inline and shared strings become text. Formula strings, errors and dates keep their raw
    // text, booleans become 1.0 or 0.0, and numbers become doubles. An empty value leaves the cell
    // empty, and any other type refuses the file.
    if (tipo_ == "inlineStr") {
      valor = texto_.Tomar();
    } else if (tipo_ == "s") {
      std::int32_t i = 0;
      if (!LeerEntero(valor_, i, 0, std::numeric_limits<std::int32_t>::max())) {
        FallaDeHoja("índice de texto compartido \"" + valor_ + "\"");
      }
      // Needs the shared-string table already read, which LeerLibroXlsx does before any sheet. An
      // index past the table's end refuses the file.
      if (static_cast<std::size_t>(i) >= compartidos_.size()) {
        FallaDeHoja("índice de texto compartido " + valor_ + " fuera de la tabla");
      }
      valor = compartidos_[static_cast<std::size_t>(i)];
    } else if (tipo_ == "str" || tipo_ == "e" || tipo_ == "d") {
      if (!valor_.empty()) valor = valor_;
    } else if (tipo_ == "b") {
      if (valor_ == "1" || valor_ == "true")
        valor = 1.0;
      else if (valor_ == "0" || valor_ == "false")
        valor = 0.0;
      else if (!valor_.empty())
        FallaDeHoja("valor lógico \"" + valor_ + "\"");
    } else if (tipo_ == "n") {
      double real = 0;
      if (!valor_.empty()) {
        if (!LeerReal(valor_, real)) FallaDeHoja("número \"" + valor_ + "\"");
        valor = real;
      }
    } else {
      FallaDeHoja("tipo de celda \"" + tipo_ + "\"");
    }
    // Empty cells are neither counted nor stored.
    if (std::holds_alternative<std::monostate>(valor)) return;
    // celdasLeidas_ is the caller's counter, shared by every sheet, so maximoDeCeldas_ limits the
    // whole workbook.
    if (++celdasLeidas_ > maximoDeCeldas_)
      Excesivo(archivo_, "la cantidad de celdas", maximoDeCeldas_);
    // Counted before the sheet keeps it: a shared text is one more copy.
    const auto* const texto = std::get_if<std::string>(&valor);
    presupuesto_.Sumar(BytesPorCelda + (texto ? texto->size() : 0));
    hoja_.FijarCelda(fila_, columna_, valor);
  }

  HojaDeLibro& hoja_;
  const std::vector<std::string>& compartidos_;
  const std::filesystem::path& archivo_;
  std::uint64_t& celdasLeidas_;
  const std::uint64_t maximoDeCeldas_;
  Presupuesto& presupuesto_;
  std::int32_t fila_ = 0, columna_ = 0;
  std::string tipo_, valor_;
  TextoEnriquecido texto_;
  bool enCelda_ = false, enValor_ = false, enTextoEnLinea_ = false;
};

bool TerminaEn(std::string_view texto, std::string_view fin) {
  return texto.size() >= fin.size() && texto.substr(texto.size() - fin.size()) == fin;
}

// A relationship's target, relative to the folder of the part that holds
// it unless it starts with "/", as a part name of the archive.
std::string ResolverDestino(const std::string& carpetaBase, const std::string& destino) {
  // Example: base "xl/" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
  // "/xl/workbook.xml" gives "xl/workbook.xml".
  std::string camino = destino.starts_with('/') ? destino.substr(1) : carpetaBase + destino;
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  // Splits on '/' and drops empty and "." segments. ".." removes the previous segment and is
  // ignored at the top, so "../../x" from "xl/" becomes "x" and no ".." is left in the result.
  while (inicio <= camino.size()) {
    const auto fin = std::min(camino.find('/', inicio), camino.size());
    const std::string parte = camino.substr(inicio, fin - inicio);
    if (parte == "..") {
      if (!partes.empty()) partes.pop_back();
    } else if (!parte.empty() && parte != ".") {
      partes.push_back(parte);
    }
    inicio = fin + 1;
  }
  std::string resultado;
  for (const auto& parte : partes) resultado += (resultado.empty() ? "" : "/") + parte;
  return resultado;
}

// Returns the folder with its trailing slash, for example "xl/" for "xl/workbook.xml", or "" at
// the top.
std::string CarpetaDe(const std::string& parte) {
  const auto barra = parte.rfind('/');
  return barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
}

// A part's relationships live beside it in _rels: "xl/workbook.xml" maps to
// "xl/_rels/workbook.xml.rels".
std::string RelacionesDe(const std::string& parte) {
  const auto barra = parte.rfind('/');
  const std::string carpeta = barra == std::string::npos ? "" : parte.substr(0, barra + 1);
  const std::string nombre = barra == std::string::npos ? parte : parte.substr(barra + 1);
  return carpeta + "_rels/" + nombre + ".rels";
}

}  // namespace

LibroDeCalculo LeerLibroXlsx(const std::filesystem::path& archivo,
                             const LimitesDeLectura& limites) {
  // Opening checks the file size and entry limits. The inflate totals and the memory budget then
  // cover every part read below.
  ArchivoZip zip(archivo, limites);
  Presupuesto presupuesto(archivo, limites.bytesEnMemoria);

  // Used when there is no root relationships part or it names no office document. When several are
  // named, the last one wins.
  std::string partePrincipal = "xl/workbook.xml";
  {
    // The root relationships are dropped at the end of the block, but their budget charge stays.
    LectorDeRelaciones raiz(presupuesto);
    if (zip.Parsear("_rels/.rels", raiz)) {
      for (const auto& r : raiz.relaciones) {
        if (TerminaEn(r.tipo, "/officeDocument")) partePrincipal = ResolverDestino("", r.destino);
      }
    }
  }

  LectorDeLibro libroXml(presupuesto);
  zip.ParsearObligatoria(partePrincipal, libroXml);
  LectorDeRelaciones relaciones(presupuesto);
  zip.ParsearObligatoria(RelacionesDe(partePrincipal), relaciones);
  const std::string carpeta = CarpetaDe(partePrincipal);
  // Each sheet finds its relationship by id (the first of that id) without
  // a walk through all of them: sheets times relationships could be
  // millions squared.
  std::unordered_map<std::string_view, const Relacion*> porId;
  // The keys view strings inside relaciones.relaciones, which is not changed afterwards. emplace
  // keeps the first relationship of a repeated id.
  for (const auto& r : relaciones.relaciones) porId.emplace(r.id, &r);

  LectorDeTextosCompartidos compartidos(presupuesto);
  // Every shared-strings relationship feeds the same reader, so two tables would be joined in
  // order. This runs before any sheet, so cell indexes can be resolved.
  for (const auto& r : relaciones.relaciones) {
    if (TerminaEn(r.tipo, "/sharedStrings")) {
      zip.ParsearObligatoria(ResolverDestino(carpeta, r.destino), compartidos);
    }
  }

  LibroDeCalculo libro;
  std::uint64_t celdasLeidas = 0;
  // Sheets are read in the workbook's order. A listed sheet whose relationship id is unknown
  // refuses the file.
  for (const auto& listada : libroXml.hojas) {
    const auto relacion = porId.find(listada.relacion);
    if (relacion == porId.end()) {
      Malformado(archivo, "la hoja \"" + listada.nombre + "\" no tiene parte");
    }
    // Chart sheets and dialog sheets hold no cells.
    if (!TerminaEn(relacion->second->tipo, "/worksheet")) continue;
    // The sheet is added to the result before its part is parsed, and the reader fills it in
    // place.
    HojaDeLibro& hoja = libro.hojas.emplace_back();
    hoja.nombre = listada.nombre;
    LectorDeHoja lector(hoja, compartidos.textos, archivo, celdasLeidas, limites.celdas,
                        presupuesto);
    zip.ParsearObligatoria(ResolverDestino(carpeta, relacion->second->destino), lector);
  }
  return libro;
}

}  // namespace albor
