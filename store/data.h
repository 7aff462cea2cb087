// The persisted document of the business and the records it holds.
//
// Data is what datos.json stores; member names follow the file's keys (Config)
// or the record's field names (User, Cambio, Cierre). Plain values: the store
// owns the one live Data and guards it with its lock (store/store.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/row.h"

namespace tarvelo {

// The VAT condition of a business registered for VAT, as stored in Empresa.IVA.
inline constexpr std::string_view kResponsableInscripto = "Responsable inscripto";

// Company data, written in the file with these capitalised keys.
struct Empresa {
  std::string Razon, CUIT, IVA, Domicilio, Tel, WhatsApp, Email, Web, Pie, Logo;
  int64_t LogoW = 0, LogoH = 0;
  // Registered for VAT: prices carry it and documents show it. Exact text, case included.
  bool esRI() const { return IVA == kResponsableInscripto; }
  bool operator==(const Empresa&) const = default;
};

// The settings record; defaults are the built-in ones of a new document.
struct Config {
  std::string negocio = "Mi Negocio";
  double margen = 40;
  double redondeo = 100;
  double stock_min = 5;
  std::vector<std::string> medios;  // defaultConfig() fills the lists
  std::vector<std::string> cat_gasto;
  std::vector<std::string> cat_prod;
  std::map<std::string, std::vector<std::string>> sub_cat;  // omitted when empty
  std::vector<std::string> conceptos;
  std::string cuenta_corriente = "Cuenta corriente";
  Empresa empresa;
  std::string cod_modo = "manual";
  std::string cod_pref = "P-";
  int64_t cod_sig = 1;
  int64_t comp_sig = 1;
  int64_t compra_sig = 1;
  std::string backup_extra;
  bool bloquear_sin_stock = false;
  bool permitir_precio_venta = false;
  std::string lista_nota = "Precios sujetos a modificación sin previo aviso.";
  std::string ticket_ancho;
  bool ticket_auto = false;
  bool ticket_sin_atendio = false;  // omitted when false
  int64_t deuda_dias = 30;
  int64_t vence_dias = 7;
  int64_t rev = 0;
  int64_t asistente = 0;                   // omitted when 0
  bool asis_empresa = false;               // omitted when false
  std::string rubro;                       // omitted when empty
  std::vector<std::string> cat_demo;       // omitted when empty
  std::map<std::string, double> desc_max;  // omitted when empty; empty = absent
  std::string iva_def;                     // omitted when empty
  std::vector<double> billetes;            // omitted when empty
  int64_t presu_dias = 0;                  // omitted when 0
  int64_t cambio_dias = 0;                 // omitted when 0
  int64_t presu_sig = 0;                   // omitted when 0
  bool operator==(const Config&) const = default;
};

// The built-in default lists.
const std::vector<std::string>& mediosBase();
const std::vector<std::string>& catGastoBase();
const std::vector<std::string>& catProdBase();
const std::vector<std::string>& conceptosBase();
const std::vector<std::string>& conceptosViejos();
// A settings record with every default, lists freshly copied.
Config defaultConfig();

// One stored user (password hashing lives in store/users.h).
struct User {
  int64_t ID = 0;
  std::string Usuario;
  std::string Nombre;
  std::string Rol;
  std::string Salt;  // 16 random bytes, standard base64
  std::string Hash;  // standard base64
  bool Activo = false;
  bool ClaveCorta = false;  // omitted when false
  bool operator==(const User&) const = default;
};

// One change-log entry; every member is text.
struct Cambio {
  std::string ID, Cuando, Usuario, Tabla, Registro, Campo, Antes, Despues;
  bool operator==(const Cambio&) const = default;
};

// One closed year.
struct Cierre {
  int64_t Anio = 0;
  std::string Hasta;
  std::string Archivo;
  std::string Cuando;
  std::string Usuario;
  std::string Nombre;
  int64_t Registros = 0;
  std::map<std::string, int64_t> PorTabla;
  int64_t Cambios = 0;
  std::map<std::string, std::string> Medios;  // omitted when empty
  bool operator==(const Cierre&) const = default;
};

// Table key to its rows, in stored order. A table that never had a row is absent.
using Tables = std::map<std::string, std::vector<Row>, std::less<>>;

// The data document. Current data version: 4.
struct Data {
  static constexpr int64_t kVersion = 4;

  tarvelo::Config Config = defaultConfig();
  std::vector<User> Users;  // written as null while empty
  tarvelo::Tables Tables;
  int64_t Seq = 0;
  int64_t Version = 0;
  std::vector<Cambio> Cambios;           // omitted when empty
  std::vector<Cierre> Cierres;           // omitted when empty
  std::vector<std::string> Desbloqueos;  // omitted when empty

  // Tables a view of a closed year borrows (the live master lists, a cached
  // archive's lists), read by rows() before `Tables`; never written or saved.
  // Empty in the live document. The lenders outlive the view.
  std::map<std::string, const std::vector<Row>*, std::less<>> Prestadas;

  // The rows of a table; an absent table reads as empty.
  const std::vector<Row>& rows(std::string_view table) const;
  // The rows of a table, creating the list when absent.
  std::vector<Row>& rowsMut(std::string_view table);
  bool operator==(const Data&) const = default;
};

}  // namespace tarvelo
