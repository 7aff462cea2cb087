/*
 * Checks the rights of each role by trying the combinations one by one: can for role, table and
 * action, canPage for role and page. The expected answers are written out by hand in kMatriz and
 * kPaginas, whose columns follow the order of kRoles, so moving a role there changes what both
 * tables say. Roles and actions compare exactly, and an unknown one gets nothing.
 */
#include "store/permisos.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo {
namespace {

// The arrays and loops below use a plain 7: a role added here needs a new column in both tables
// and a larger bound, or it goes untested.
const char* kRoles[] = {"admin",    "gerente",  "vendedor", "cajero",
                        "deposito", "contador", "consulta"};

// The whole rights matrix, written from the rules of the roles: V view, A add,
// E edit, D del, "-" nothing. Columns follow kRoles.
struct FilaDerechos {
  const char* tabla;
  // Each row needs all seven texts. One left out would be a null pointer, from which WholeMatrix
  // would then build a std::string.
  const char* derechos[7];
};
// Some limits hold for admin too: ventas can be viewed and added but not edited or deleted, and
// devoluciones can only be viewed.
const FilaDerechos kMatriz[] = {
    {"productos", {"VAED", "VAED", "V", "V", "VAE", "V", "V"}},
    {"clientes", {"VAED", "VAED", "VAE", "V", "-", "V", "V"}},
    {"proveedores", {"VAED", "VAED", "-", "-", "VAE", "V", "V"}},
    {"ventas", {"VA", "VA", "VA", "VA", "-", "V", "V"}},
    {"compras", {"VA", "VA", "-", "-", "VA", "V", "V"}},
    {"cobros", {"VA", "VA", "VA", "VA", "-", "V", "V"}},
    {"pagos", {"VA", "VA", "-", "-", "-", "V", "V"}},
    {"gastos", {"VAED", "VAED", "-", "VAED", "-", "V", "V"}},
    {"ajustes", {"VAED", "VAED", "-", "-", "VA", "V", "V"}},
    {"aperturas", {"VAD", "VAD", "VA", "VA", "VA", "V", "V"}},
    {"devoluciones", {"V", "V", "V", "V", "-", "V", "V"}},
    {"variantes", {"VAED", "VAED", "V", "V", "VAE", "V", "V"}},
    {"presupuestos", {"VAE", "VAE", "VAE", "VAE", "-", "V", "V"}},
    // A table outside the registry: only the general rule of each role.
    {"otra", {"VAED", "VAED", "-", "-", "-", "V", "V"}},
};

TEST(Can, WholeMatrix) {
  const std::pair<char, const char*> acciones[] = {
      {'V', "view"}, {'A', "add"}, {'E', "edit"}, {'D', "del"}};
  for (const FilaDerechos& f : kMatriz) {
    for (int r = 0; r < 7; ++r) {
      std::string esperado(f.derechos[r]);
      for (auto [letra, accion] : acciones) {
        // Looks for the letter anywhere in the text, so "VAE" refuses only del, and "-" refuses
        // all four actions because it holds none of the letters.
        bool quiere = esperado.find(letra) != std::string::npos;
        EXPECT_EQ(can(kRoles[r], f.tabla, accion), quiere)
            << kRoles[r] << " " << accion << " " << f.tabla;
      }
    }
  }
}

TEST(Can, UnknownRolesAndActionsGetNothing) {
  for (const FilaDerechos& f : kMatriz) {
    for (const char* a : {"view", "add", "edit", "del"}) {
      EXPECT_FALSE(can("", f.tabla, a));
      EXPECT_FALSE(can("Admin", f.tabla, a)) << "role keys compare exactly";
      EXPECT_FALSE(can("supervisor", f.tabla, a));
    }
    for (const char* r : kRoles) {
      EXPECT_FALSE(can(r, f.tabla, "borrar"));
      EXPECT_FALSE(can(r, f.tabla, ""));
      EXPECT_FALSE(can(r, f.tabla, "VIEW"));
    }
  }
}

// Columns follow kRoles: 1 allowed, 0 refused.
struct FilaPagina {
  const char* pagina;
  int permite[7];
};
// A page key without a rule of its own is open to admin alone. That covers an unknown key, the
// empty one and "Caja", which does not match "caja".
const FilaPagina kPaginas[] = {
    {"caja", {1, 1, 1, 1, 0, 1, 1}},       {"ayuda", {1, 1, 1, 1, 1, 1, 1}},
    {"precios", {1, 1, 1, 1, 1, 1, 1}},    {"panel", {1, 1, 0, 0, 0, 1, 1}},
    {"merma", {1, 1, 0, 0, 0, 1, 0}},      {"export", {1, 1, 0, 0, 0, 1, 0}},
    {"aumento", {1, 1, 0, 0, 0, 0, 0}},    {"contador", {1, 0, 0, 0, 0, 1, 0}},
    {"config", {1, 0, 0, 0, 0, 0, 0}},     {"usuarios", {1, 0, 0, 0, 0, 0, 0}},
    {"cambios", {1, 0, 0, 0, 0, 0, 0}},    {"cierres", {1, 0, 0, 0, 0, 0, 0}},
    {"actualizar", {1, 0, 0, 0, 0, 0, 0}}, {"cualquier-otra", {1, 0, 0, 0, 0, 0, 0}},
    {"", {1, 0, 0, 0, 0, 0, 0}},           {"Caja", {1, 0, 0, 0, 0, 0, 0}},
};

TEST(CanPage, WholeTable) {
  for (const FilaPagina& p : kPaginas) {
    for (int r = 0; r < 7; ++r) {
      EXPECT_EQ(canPage(kRoles[r], p.pagina), p.permite[r] == 1) << kRoles[r] << " " << p.pagina;
    }
    EXPECT_FALSE(canPage("supervisor", p.pagina)) << p.pagina;
    EXPECT_FALSE(canPage("", p.pagina)) << p.pagina;
  }
}

TEST(CanPage, KeyConstantsAreTheRoutesKeys) {
  EXPECT_EQ(pagina::exportar, "export");
  // If the constant's text strayed from the page key, it would count as an unknown page and
  // contador would be refused.
  EXPECT_TRUE(canPage("contador", pagina::exportar));
  EXPECT_FALSE(canPage("gerente", pagina::usuarios));
}

}  // namespace
}  // namespace tarvelo
