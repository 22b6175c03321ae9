// Root objects and the kernel's one container: a singly linked list walked
// newest first.
//
// Two kinds of list share one chain of nodes. `TLista<T>` owns its items:
// `Eliminar` and the list's destruction free them, `Extraer` hands one out.
// `TListaRef<T>` only references its items (the beings of a dispatcher, the
// registry of actors, the tokens of a priority level): taking an item out
// never frees it. Nodes that leave a list are kept for its next insertions,
// so a list that is filled and emptied every simulated hour allocates nothing
// once it has reached its largest size.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numeric/errores.h"

namespace albor {

// Root of the simulation objects; `Free` is the virtual destructor.
class TCosa {
 public:
  TCosa() = default;
  TCosa(const TCosa&) = default;
  TCosa& operator=(const TCosa&) = default;
  virtual ~TCosa() = default;
};

class TCosaConNombre : public TCosa {
 public:
  explicit TCosaConNombre(std::string nombre) : nombre(std::move(nombre)) {}
  std::string nombre;
};

namespace detalle {

[[noreturn]] void ErrorDeLista(const char* mensaje, ClaseDeError clase);

// The chain shared by both kinds of list. Items are held by plain pointer;
// the derived list decides whether it owns them.
template <class T>
class CadenaDeNodos {
 public:
  struct Nodo {
    Nodo* enlace;  // the node that follows in the walk, or none
    T* cosa;
  };

  CadenaDeNodos() = default;
  CadenaDeNodos(const CadenaDeNodos&) = delete;
  CadenaDeNodos& operator=(const CadenaDeNodos&) = delete;

  uint16_t NElementos() const noexcept { return NElementos_; }
  Nodo* primero() const noexcept { return primero_; }

  // First node of the walk whose item is that very object, or none.
  Nodo* Buscar(const T* cosa) const noexcept {
    for (Nodo* p = primero_; p != nullptr; p = p->enlace) {
      if (p->cosa == cosa) return p;
    }
    return nullptr;
  }

  // Last node of the walk, or none for an empty list.
  Nodo* Ultimo() const noexcept {
    Nodo* p = primero_;
    if (p == nullptr) return nullptr;
    while (p->enlace != nullptr) p = p->enlace;
    return p;
  }

  // The node whose `enlace` is p; none when p is the head.
  Nodo* siguiente(const Nodo* p) const {
    // The message ends with a blank on purpose.
    if (p == nullptr || primero_ == nullptr) {
      ErrorDeLista("TLista.siguiente, p fuera de rango ", ClaseDeError::General);
    }
    if (p == primero_) return nullptr;
    for (Nodo* q = primero_; q != nullptr; q = q->enlace) {
      if (q->enlace == p) return q;
    }
    // p belongs to no chain of this list.
    ErrorDeLista("TLista.siguiente, p fuera de rango ", ClaseDeError::General);
  }

 protected:
  ~CadenaDeNodos() = default;

  // New node with `enlace` = p placed before p (at the end when p is none);
  // p is left on the new node.
  void InsertarCosa(T* cosa, Nodo*& p) {
    if (NElementos_ == UINT16_MAX) {
      ErrorDeLista("TLista: desbordamiento de entero, la lista ya tiene 65535 elementos",
                   ClaseDeError::Desborde);
    }
    Nodo* anterior = nullptr;
    if (p == nullptr) {
      anterior = Ultimo();
    } else if (p != primero_) {
      anterior = siguiente(p);
    }
    Nodo* nuevo = NodoLibre();
    nuevo->enlace = p;
    nuevo->cosa = cosa;
    if (anterior == nullptr) {
      primero_ = nuevo;
    } else {
      anterior->enlace = nuevo;
    }
    ++NElementos_;
    p = nuevo;
  }

  // New head; the same as InsertarCosa(cosa, primero) without the walk.
  void AgregarCosa(T* cosa) {
    if (NElementos_ == UINT16_MAX) {
      ErrorDeLista("TLista: desbordamiento de entero, la lista ya tiene 65535 elementos",
                   ClaseDeError::Desborde);
    }
    Nodo* nuevo = NodoLibre();
    nuevo->enlace = primero_;
    nuevo->cosa = cosa;
    primero_ = nuevo;
    ++NElementos_;
  }

  // Unlinks p and returns its item; p moves to the node that followed it or,
  // when p was the last node, to the new last node (none if the list emptied).
  T* DesenlazarCosa(Nodo*& p, const char* operacion) {
    if (p == nullptr || primero_ == nullptr) {
      ErrorDeLista(operacion, ClaseDeError::Rango);
    }
    Nodo* anterior = nullptr;
    if (p != primero_) {
      anterior = siguiente(p);
    }
    Nodo* const quitado = p;
    T* const cosa = quitado->cosa;
    if (anterior == nullptr) {
      primero_ = quitado->enlace;
    } else {
      anterior->enlace = quitado->enlace;
    }
    --NElementos_;
    p = quitado->enlace != nullptr ? quitado->enlace : anterior;
    quitado->enlace = libres_;
    quitado->cosa = nullptr;
    libres_ = quitado;
    return cosa;
  }

  // Unlinks every node, head first, handing each item to `f`.
  template <class F>
  void VaciarCon(F&& f) {
    while (primero_ != nullptr) {
      Nodo* const quitado = primero_;
      primero_ = quitado->enlace;
      --NElementos_;
      T* const cosa = quitado->cosa;
      quitado->enlace = libres_;
      libres_ = quitado;
      f(cosa);
    }
  }

  // Unlinks every node without looking at the items: the whole chain joins
  // the nodes kept for reuse.
  void Desenlazar() noexcept {
    if (primero_ == nullptr) return;
    Nodo* ultimo = primero_;
    while (ultimo->enlace != nullptr) ultimo = ultimo->enlace;
    ultimo->enlace = libres_;
    libres_ = primero_;
    primero_ = nullptr;
    NElementos_ = 0;
  }

 private:
  Nodo* NodoLibre() {
    if (libres_ != nullptr) {
      Nodo* const n = libres_;
      libres_ = n->enlace;
      return n;
    }
    return &nodos_.emplace_back();
  }

  uint16_t NElementos_ = 0;
  Nodo* primero_ = nullptr;
  Nodo* libres_ = nullptr;  // nodes kept for reuse
  std::deque<Nodo> nodos_;  // storage of every node the list has ever used
};

}  // namespace detalle

// A list that owns its items.
template <class T>
class TLista : public detalle::CadenaDeNodos<T> {
  using Base = detalle::CadenaDeNodos<T>;

 public:
  using Nodo = typename Base::Nodo;

  TLista() = default;
  ~TLista() {
    Base::VaciarCon([](T* cosa) { delete cosa; });
  }

  // The item becomes the head.
  void Agregar(std::unique_ptr<T> cosa) {
    Base::AgregarCosa(cosa.get());
    cosa.release();  // the chain holds it now
  }

  void Insertar(std::unique_ptr<T> cosa, Nodo*& p) {
    Base::InsertarCosa(cosa.get(), p);
    cosa.release();  // the chain holds it now
  }

  // Unlinks p and frees its item.
  void Eliminar(Nodo*& p) { delete Base::DesenlazarCosa(p, "TLista.Eliminar, p fuera de rango"); }

  // Unlinks p and hands its item out.
  [[nodiscard]] std::unique_ptr<T> Extraer(Nodo*& p) {
    return std::unique_ptr<T>(Base::DesenlazarCosa(p, "TLista.Extraer, p fuera de rango"));
  }

  // Empties the list without freeing its items, which pass to the caller,
  // head first.
  [[nodiscard]] std::vector<std::unique_ptr<T>> Limpiar() {
    std::vector<std::unique_ptr<T>> cosas;
    cosas.reserve(this->NElementos());
    Base::VaciarCon([&cosas](T* cosa) { cosas.emplace_back(cosa); });
    return cosas;
  }
};

// A list that only references its items.
template <class T>
class TListaRef : public detalle::CadenaDeNodos<T> {
  using Base = detalle::CadenaDeNodos<T>;

 public:
  using Nodo = typename Base::Nodo;

  TListaRef() = default;
  ~TListaRef() = default;

  void Agregar(T& cosa) { Base::AgregarCosa(&cosa); }
  void Insertar(T& cosa, Nodo*& p) { Base::InsertarCosa(&cosa, p); }

  // Unlinks p; the item is left alive.
  T& Extraer(Nodo*& p) { return *Base::DesenlazarCosa(p, "TLista.Extraer, p fuera de rango"); }

  void Limpiar() noexcept { Base::Desenlazar(); }
};

}  // namespace albor
