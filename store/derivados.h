// Derived data kept between requests: values worked out from the document
// (the aggregate, a table's standard order, the sales grouping, the index of
// names to uses) computed once per revision of the parts they read and shared
// by every request that reads that revision.
//
// A value names the parts of the document it reads: table keys, and
// kParteConfig for the settings (an empty list means the whole document).
// When a write hold of the store lock ends, the parts it changed get a new
// revision (cerrarEscritura, run by the lock itself): those the writer named
// with declarar, or every part when it named none. So a writer that changes
// the document without saying what it touched invalidates everything, and a
// value is never served for another revision of the parts it reads.
//
// Locks: obtener needs the store lock held by the caller, in any mode. Under
// the read lock (or a writer's save hold) the document cannot change, so a
// value computed there is stored for the others. Under the write lock a stored
// value describes the document as it was when the write lock was taken: use it
// for the checks before changing the document; a missing one is computed,
// served to the rest of the hold, and stored for the readers when the hold
// ends only if the hold declared none of the parts it reads; after a change
// the writer computes what it needs afresh.
// declarar is called under the write lock. A value computed here may point
// into the document: it stays valid while the parts it reads do not change,
// that is for as long as the caller holds the lock it was obtained under.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "store/candado.h"

namespace tarvelo {

// The parts of the document that are not tables: the settings, the id
// sequence, the change log and the users.
inline constexpr std::string_view kParteConfig = "config";
inline constexpr std::string_view kParteSeq = "seq";
inline constexpr std::string_view kParteCambios = "cambios";
inline constexpr std::string_view kParteUsuarios = "usuarios";
inline constexpr std::string_view kParteCierres = "cierres";
// The settings' number counters (cod_sig, comp_sig, compra_sig, presu_sig):
// every sale moves one, and no kept value reads them, so a change of those
// alone is not a change of kParteConfig. A value that reads them names this.
inline constexpr std::string_view kParteContadores = "contadores";

class Derivados {
 public:
  using Partes = std::vector<std::string_view>;

  // The value named `nombre` for the current revision of `partes`, computed by
  // calcular() when there is none. Concurrent readers of one revision compute
  // it once; the others wait for that result.
  template <class T>
  std::shared_ptr<const T> obtener(const candado& mu, std::string_view nombre, const Partes& partes,
                                   const std::function<T()>& calcular) {
    auto v = obtenerCrudo(
        mu, nombre, typeid(T), partes,
        [&]() -> std::shared_ptr<const void> { return std::make_shared<const T>(calcular()); },
        nullptr);
    return std::static_pointer_cast<const T>(v);
  }

  // The same for a value that can take in appended rows: when every change of
  // `partes` since the kept value was made only appended rows to tables,
  // plegar(value) brings it up to date (the value knows how many rows of each
  // table it has seen) instead of calcular(). The value is changed in place
  // when no request holds it any more, else a copy is.
  template <class T>
  std::shared_ptr<const T> obtener(const candado& mu, std::string_view nombre, const Partes& partes,
                                   const std::function<T()>& calcular,
                                   const std::function<void(T&)>& plegar) {
    auto v = obtenerCrudo(
        mu, nombre, typeid(T), partes,
        [&]() -> std::shared_ptr<const void> { return std::make_shared<const T>(calcular()); },
        [&](std::shared_ptr<const void> viejo) -> std::shared_ptr<const void> {
          std::shared_ptr<T> nuevo =
              viejo.use_count() == 1
                  ? std::const_pointer_cast<T>(std::static_pointer_cast<const T>(viejo))
                  : std::make_shared<T>(*std::static_pointer_cast<const T>(viejo));
          viejo.reset();
          plegar(*nuevo);
          return nuevo;
        });
    return std::static_pointer_cast<const T>(v);
  }

  // Under the write lock: this hold changes (at least) the part p. Without
  // any declaration the hold counts as a change of the whole document.
  void declarar(std::string_view p);
  // Under the write lock: this hold only appended rows to the table p (unless
  // it also declares p with declarar).
  void declararAnexo(std::string_view p);
  // Under the write lock: this hold may have changed any part, whatever else
  // it declares.
  void declararTodo();

  // Run by the store lock when a write hold ends, under it.
  void cerrarEscritura();

  // Where the part p stands now (under any hold of the store lock), and
  // whether it has changed since m only by appended rows (or not at all).
  struct Marca {
    uint64_t todo = 0, parte = 0;
    friend bool operator==(const Marca&, const Marca&) = default;
  };
  Marca marca(std::string_view p) const;
  bool soloAnexosDesde(std::string_view p, const Marca& m) const;

  // Drops every kept value whose name begins with prefijo except the one named
  // salvo: values of a family keyed by what no request asks for any more (a
  // day gone by). A request that holds one keeps its copy.
  void olvidar(std::string_view prefijo, std::string_view salvo);

  // How many values were computed (for tests and benchmarks).
  uint64_t calculados() const;

 private:
  using Valor = std::shared_ptr<const void>;
  std::shared_ptr<const void> obtenerCrudo(const candado& mu, std::string_view nombre,
                                           std::type_index tipo, const Partes& partes,
                                           const std::function<Valor()>& calcular,
                                           const std::function<Valor(Valor)>& plegar);
  // The revisions of the parts, in their order; caller holds mu_.
  template <class P>
  std::vector<uint64_t> sello(const std::vector<P>& partes) const;

  struct Entrada {
    std::type_index tipo = typeid(void);
    std::vector<std::string> partes;
    std::vector<uint64_t> sello;
    std::shared_future<Valor> valor;
    uint64_t n = 0;         // which computation filled it
    bool plegable = false;  // made by a caller that can fold appended rows in
  };
  // e was made by a caller that folds, and every change of its parts since
  // only appended rows; caller holds mu_.
  bool soloAnexos(const Entrada& e) const;

  mutable std::mutex mu_;  // guards everything below
  std::map<std::string, Entrada, std::less<>> entradas_;
  // Computed by the writer of the hold now running, stamped as the hold found
  // the document; stored by cerrarEscritura unless their parts were declared.
  std::map<std::string, Entrada, std::less<>> provisionales_;
  std::map<std::string, uint64_t, std::less<>> revParte_;   // last change of each part
  std::map<std::string, uint64_t, std::less<>> revCambio_;  // last change not an append
  uint64_t revTodo_ = 0;                                    // last change not declared part by part
  uint64_t ultimoCambio_ = 0;                               // last change of anything
  uint64_t contador_ = 0;
  std::set<std::string, std::less<>> declaradas_;
  std::set<std::string, std::less<>> anexadas_;  // appended to, in this hold
  bool todas_ = false;                           // declararTodo in this hold
  uint64_t calculados_ = 0;
};

}  // namespace tarvelo
