# The worked example of the user manual: its scenario run as the manual says,
# with the figures the manual quotes. When a change of the model moves them,
# this fails, and the manual's example is brought up to date with it.
file(REMOVE_RECURSE "${TRABAJO}")
file(MAKE_DIRECTORY "${TRABAJO}")
file(COPY "${EJEMPLO}" DESTINATION "${TRABAJO}")
get_filename_component(escenario "${EJEMPLO}" NAME)

include("${CMAKE_CURRENT_LIST_DIR}/esperar_salida.cmake")

# The first run: 2 panels, 200 Ah.
esperar(ORDEN ejecutar "${escenario}" --sin-registro-horario
        PATRONES "Días equivalentes de déficit esperados: 25.5 días/año"
                 "Días equivalentes de déficit con probabilidad 90% de no ser excedidos: 32.8 días/año"
                 "Días equivalentes de exceso esperados: 84.5 días/año"
                 "Años de vida esperados de la batería: 6.6 años"
                 "Energía del día medio [Wh]: 1633.5 Wh/día"
                 "Energía no servida media: 41.6 kWh/año"
                 "No cumple: déficit p90 32.8 > 3 días permitidos")
# The sweep and the smallest system that meets the criterion.
esperar(ORDEN barrido "${escenario}" --variar NPaneles=2:6 --variar Capacidad=100:600:100
        PATRONES "Sistema más chico que cumple: NPaneles=3, Capacidad=600"
                 "Cumple: déficit p90 2.4 ≤ 3 días permitidos")
