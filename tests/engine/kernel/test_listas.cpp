/*
 * Tests TLista, which owns its items, and TListaRef, which only refers to them. Both are singly
 * linked: primero gives the head, each Nodo carries its item in cosa and the next node in enlace,
 * and new items go in at the head. Cosa writes its name into a shared record when it is destroyed.
 * The fixture's Nueva makes items that write to the fixture's record, so each test can see exactly
 * which items a list freed and in what order. Recorrido turns a list into the string of its names
 * from head to tail, for example "RQP" after adding P, Q and R.
 */
#include "comun/errores.h"
#include "kernel/listas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace albor {
namespace {

// An item that notes in a shared record when it is freed.
class Cosa : public TCosaConNombre {
 public:
  Cosa(std::string nombre, std::vector<std::string>& liberadas)
      : TCosaConNombre(std::move(nombre)), liberadas_(liberadas) {}
  // The record's order is the order in which items were destroyed.
  ~Cosa() override { liberadas_.push_back(nombre); }

 private:
  std::vector<std::string>& liberadas_;
};

template <class Lista>
std::string Recorrido(const Lista& lista) {
  std::string s;
  // Walks enlace until nullptr, so a list that is empty gives "".
  for (auto* p = lista.primero(); p != nullptr; p = p->enlace) s += p->cosa->nombre;
  return s;
}

class Listas : public ::testing::Test {
 protected:
  std::unique_ptr<Cosa> Nueva(const char* nombre) {
    return std::make_unique<Cosa>(nombre, liberadas);
  }
  std::vector<std::string> liberadas;
};

TEST_F(Listas, AgregarPoneCadaElementoALaCabeza) {
  TLista<Cosa> lista;
  lista.Agregar(Nueva("P"));
  lista.Agregar(Nueva("Q"));
  lista.Agregar(Nueva("R"));
  EXPECT_EQ(Recorrido(lista), "RQP");
  EXPECT_EQ(lista.NElementos(), 3);
  EXPECT_EQ(lista.Ultimo()->cosa->nombre, "P");
}

// With p null, Insertar appends at the tail and sets p to the new node. With a node, the tests
// expect that node to stay in place and take the new item while its old item moves on. This is why
// nodoP ends up holding Y, and why the head pointer is still primero after inserting Z.
TEST_F(Listas, InsertarSinNodoAgregaAlFinal) {
  TLista<Cosa> lista;
  lista.Agregar(Nueva("P"));
  lista.Agregar(Nueva("Q"));
  TLista<Cosa>::Nodo* p = nullptr;
  lista.Insertar(Nueva("X"), p);
  EXPECT_EQ(Recorrido(lista), "QPX");
  EXPECT_EQ(p->cosa->nombre, "X");
  // Before an inner node, and before the head.
  auto* nodoP = lista.Buscar(lista.primero()->enlace->cosa);
  lista.Insertar(Nueva("Y"), nodoP);
  EXPECT_EQ(Recorrido(lista), "QYPX");
  EXPECT_EQ(nodoP->cosa->nombre, "Y");
  auto* cabeza = lista.primero();
  lista.Insertar(Nueva("Z"), cabeza);
  EXPECT_EQ(Recorrido(lista), "ZQYPX");
  EXPECT_EQ(lista.primero(), cabeza);
}

// On an empty list the appended node is also the head.
TEST_F(Listas, InsertarEnListaVaciaPoneElPrimero) {
  TLista<Cosa> lista;
  TLista<Cosa>::Nodo* p = nullptr;
  lista.Insertar(Nueva("A"), p);
  EXPECT_EQ(lista.primero(), p);
  EXPECT_EQ(lista.NElementos(), 1);
}

// siguiente goes against the chain: it returns the node whose enlace is p, which is null for the
// head.
TEST_F(Listas, SiguienteEsElNodoAnteriorEnLaCadena) {
  TLista<Cosa> lista;
  lista.Agregar(Nueva("P"));
  lista.Agregar(Nueva("Q"));
  auto* primero = lista.primero();
  EXPECT_EQ(lista.siguiente(primero), nullptr);
  EXPECT_EQ(lista.siguiente(primero->enlace), primero);
}

// Both a null node and a node from another list throw, and so does any node on an empty list.
TEST_F(Listas, SiguienteFueraDeRango) {
  TLista<Cosa> vacia;
  TLista<Cosa> otra;
  otra.Agregar(Nueva("A"));
  TLista<Cosa> lista;
  lista.Agregar(Nueva("B"));
  // The message ends with a blank.
  for (auto* p : {static_cast<TLista<Cosa>::Nodo*>(nullptr), otra.primero()}) {
    try {
      lista.siguiente(p);
      FAIL();
    } catch (const ErrorAlbor& e) {
      EXPECT_STREQ(e.what(), "TLista.siguiente, p fuera de rango ");
    }
  }
  // The trailing blank is the message's own.
  EXPECT_ERROR_ALBOR("TLista.siguiente, p fuera de rango ", vacia.siguiente(otra.primero()));
}

// Eliminar frees the node's item and moves p to the node after it. When p was the tail, p moves
// back to the new tail, and when it was the only node, p becomes null. The record shows Q, P and R
// freed in exactly that order.
TEST_F(Listas, EliminarDejaPEnElNodoQueSigueOEnElNuevoUltimo) {
  TLista<Cosa> lista;
  lista.Agregar(Nueva("P"));
  lista.Agregar(Nueva("Q"));
  lista.Agregar(Nueva("R"));
  auto* p = lista.primero()->enlace;  // Q
  lista.Eliminar(p);
  EXPECT_EQ(Recorrido(lista), "RP");
  EXPECT_EQ(p->cosa->nombre, "P");
  EXPECT_EQ(liberadas, std::vector<std::string>{"Q"});
  lista.Eliminar(p);  // the last node: p moves back to the new last node
  EXPECT_EQ(p->cosa->nombre, "R");
  lista.Eliminar(p);  // the only node
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(lista.primero(), nullptr);
  EXPECT_EQ(lista.NElementos(), 0);
  EXPECT_EQ(liberadas, (std::vector<std::string>{"Q", "P", "R"}));
}

// A null p throws for both calls, whether the list is empty or not, and leaves the count
// unchanged.
TEST_F(Listas, EliminarOExtraerSinNodoEsErrorDeRango) {
  TLista<Cosa> lista;
  TLista<Cosa>::Nodo* p = nullptr;
  EXPECT_ERROR_ALBOR("TLista.Eliminar, p fuera de rango", lista.Eliminar(p));
  EXPECT_ERROR_ALBOR("TLista.Extraer, p fuera de rango", (void)lista.Extraer(p));
  lista.Agregar(Nueva("A"));
  EXPECT_ERROR_ALBOR("TLista.Eliminar, p fuera de rango", lista.Eliminar(p));
  EXPECT_EQ(lista.NElementos(), 1);
}

// Extraer hands the item back as a unique_ptr and moves p on to the next node. When the list is
// destroyed it frees only P, and Q survives in extraida.
TEST_F(Listas, ExtraerDevuelveElElementoSinLiberarlo) {
  std::unique_ptr<Cosa> extraida;
  {
    TLista<Cosa> lista;
    lista.Agregar(Nueva("P"));
    lista.Agregar(Nueva("Q"));
    auto* p = lista.primero();
    extraida = lista.Extraer(p);
    EXPECT_EQ(p->cosa->nombre, "P");
  }
  EXPECT_EQ(liberadas, std::vector<std::string>{"P"});  // the list freed only what it still held
  EXPECT_EQ(extraida->nombre, "Q");
}

// Limpiar empties the list and returns the items, with ownership, in chain order from the head, so
// cosas[0] is R.
TEST_F(Listas, LimpiarVaciaSinLiberar) {
  TLista<Cosa> lista;
  lista.Agregar(Nueva("P"));
  lista.Agregar(Nueva("Q"));
  lista.Agregar(Nueva("R"));
  auto cosas = lista.Limpiar();
  EXPECT_EQ(lista.NElementos(), 0);
  EXPECT_EQ(lista.primero(), nullptr);
  EXPECT_TRUE(liberadas.empty());
  ASSERT_EQ(cosas.size(), 3u);
  EXPECT_EQ(cosas[0]->nombre, "R");
}

// TListaRef holds references: the same item may be added more than once, Extraer returns a
// reference, and neither Limpiar nor the list's own destruction frees anything.
TEST_F(Listas, ListaDeReferenciasNoLiberaNunca) {
  auto p = Nueva("P");
  auto q = Nueva("Q");
  {
    TListaRef<Cosa> lista;
    lista.Agregar(*p);
    lista.Agregar(*q);
    auto* nodo = lista.Buscar(p.get());
    EXPECT_EQ(&lista.Extraer(nodo), p.get());
    lista.Agregar(*p);
    lista.Limpiar();
    EXPECT_EQ(lista.NElementos(), 0);
    lista.Agregar(*q);
  }
  EXPECT_TRUE(liberadas.empty());
}

// The count tops out at 65535. The next Agregar throws Desborde and leaves the count where it was.
TEST_F(Listas, ElNodo65536EsDesbordamiento) {
  auto cosa = Nueva("A");
  TListaRef<Cosa> lista;
  for (int k = 0; k < 65535; ++k) lista.Agregar(*cosa);
  EXPECT_EQ(lista.NElementos(), 65535);
  try {
    lista.Agregar(*cosa);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Desborde);
  }
  EXPECT_EQ(lista.NElementos(), 65535);
}

}  // namespace
}  // namespace albor
