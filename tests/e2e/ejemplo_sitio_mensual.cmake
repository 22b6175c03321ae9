# The user manual's example of a site from twelve monthly values (the house
# of its worked example near Asti): the commands as the manual gives them,
# with the figures it quotes, the sweep's whole table included.
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}")
file(COPY "${EJEMPLO}" DESTINATION "${TRABAJO}")
get_filename_component(escenario "${EJEMPLO}" NAME)

include("${CMAKE_CURRENT_LIST_DIR}/esperar_salida.cmake")

esperar(ORDEN sitio --mensual 1.54,2.40,3.82,4.05,4.83,7.21,6.62,5.76,4.52,2.87,2.02,1.49
              --latitud 45N --longitud 8E --nombre "Asti, Piamonte" --salida asti
        PATRONES "45.0000° norte, 8.0000° este" "hora estándar local: UTC+1 (de la longitud)"
                 "dic    1.49 /  1.50" "3.93 /  3.93")
esperar(ORDEN ejecutar "${escenario}" --datos asti --sin-registro-horario
        PATRONES "Días equivalentes de déficit esperados: 41.1 días/año"
                 "No cumple: déficit p90 48.7 > 3 días permitidos")
esperar(ORDEN barrido "${escenario}" --datos asti --variar NPaneles=2:6
              --variar Capacidad=200:800:200
        PATRONES "Sistema más chico que cumple: NPaneles=4, Capacidad=600"
                 "Cumple: déficit p90 1.4 ≤ 3 días permitidos")
esperar(ORDEN ejecutar "${escenario}" --datos asti --sin-registro-horario --fijar NPaneles=4
              --fijar Capacidad=600
        PATRONES "Días equivalentes de déficit esperados: 0.4 días/año"
                 "Días equivalentes de exceso esperados: 436.3 días/año"
                 "Años de vida esperados de la batería: 18.8 años"
                 "Cumple: déficit p90 1.4 ≤ 3 días permitidos")

# The manual's table: the p90 of every case of barrido.csv, to one decimal,
# row by row (panels 2 to 6, capacities 200 to 800 Ah).
set(tabla "48.7;42.9;40.2;37.5;17.6;11.3;9.1;7.3;8.3;3.5;1.4;0.0;4.4;1.4;0.0;0.0;2.4;0.2;0.0;0.0")
file(STRINGS "${TRABAJO}/barrido.csv" filas ENCODING UTF-8)
list(POP_FRONT filas cabecera)
string(REPLACE "," ";" columnas "${cabecera}")
list(FIND columnas "DiasDeficitNoExcedidos90 [días/año]" columna)
if(columna EQUAL -1)
  message(FATAL_ERROR "barrido.csv sin la columna del déficit p90: ${cabecera}")
endif()
set(obtenida "")
foreach(fila IN LISTS filas)
  string(REPLACE "," ";" campos "${fila}")
  list(GET campos ${columna} valor)
  # Rounded to one decimal with integers: hundredths, then half up.
  if(NOT valor MATCHES "^([0-9]+)(\\.([0-9]*))?$")
    message(FATAL_ERROR "barrido.csv: «${valor}» no es un número sin signo")
  endif()
  set(decimales "${CMAKE_MATCH_3}00")
  string(SUBSTRING "${decimales}" 0 2 centesimos)
  math(EXPR decimas "(${CMAKE_MATCH_1} * 100 + 1${centesimos} - 100 + 5) / 10")
  math(EXPR entero "${decimas} / 10")
  math(EXPR resto "${decimas} % 10")
  list(APPEND obtenida "${entero}.${resto}")
endforeach()
if(NOT obtenida STREQUAL tabla)
  message(FATAL_ERROR "La tabla del barrido cambió:\n  manual: ${tabla}\n  ahora:  ${obtenida}")
endif()
