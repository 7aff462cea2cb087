// The dialogs of a list page: the add/edit dialog of a record (drawn from its
// FormData) and the dialogs that void a sale, void a purchase line,
// collection or payment, return goods of a sale line, and delete an expense
// of an earlier day; with the page scripts they need (template "dialogos").
//
// The list page gets them as HTML through serviciosLista().dialogos, which
// instalarDialogos() sets at start-up. The browser functions the rows call
// are abrirForm() (the add button), anular, anular2, devolver and borrarViejo
// (see the template). The values the scripts need travel as JSON in data
// attributes, escaped like any attribute, never as script text.
//
// Pure: works from its arguments alone, no lock, no store.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/registry.h"
#include "tables/form.h"
#include "tables/lista.h"
#include "web/vista.h"

namespace tarvelo {

// Stock of a product or variant for the adjustments dialog.
struct StockDialogo {
  double S = 0;    // rounded to 3 decimals
  bool K = false;  // sold by the kilo
};

// What the dialogs take of the list page.
struct DialogosLista {
  const Table* T = nullptr;
  bool CanDel = false, CanAnul = false, CanAnulOtro = false, CanDevolver = false;
  bool Open = false;                           // the add/edit dialog opens as the page loads
  std::map<std::string, double> Saldos;        // cobros / pagos
  std::map<std::string, StockDialogo> Stocks;  // ajustes
  std::map<std::string, std::vector<std::string>> SubCats;
  std::string TipoMerma = std::string(tipoAjuste::merma);
  std::string CCMedio;
};

// Fills the model of the template "dialogos": the dialogs that the rights
// allow, the add/edit dialog when form is given.
void vistaDialogos(const DialogosLista& l, const FormData* form, Vista& v);
// What the dialogs take of the list page's data.
DialogosLista dialogosDe(const ListData& ld);
// The page's dialogs as HTML. Throws std::runtime_error when the template
// misses a value (a faulty build; the page writer answers 500).
std::string dialogosHTML(const ListData& ld);
// Hands dialogosHTML to the list page (serviciosLista().dialogos). Once, at
// start-up, before serving.
void instalarDialogos();

// The example CUIT of the CUIT inputs' placeholder (a valid 2-8-1 number).
inline constexpr const char* kCuitEjemplo = "20-12345678-6";

}  // namespace tarvelo
