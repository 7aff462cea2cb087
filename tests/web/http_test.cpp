#include "web/http.h"

#include <gtest/gtest.h>

#include "web/flags.h"
#include "web/nav.h"

namespace tarvelo {
namespace {

TEST(Pedido, QueryAndBodyStayApart) {
  Pedido p = Pedido::desde("POST", "/t/x/save?id=7&ok=a+b%26c&id=8");
  p.fijarCuerpo("id=99&nombre=Caf%C3%A9+Sur&vacio=");
  EXPECT_EQ(p.ruta, "/t/x/save");
  EXPECT_EQ(p.query.get("id"), "7");
  EXPECT_EQ(p.query.all("id"), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(p.query.get("ok"), "a b&c");
  EXPECT_EQ(p.form().get("id"), "99");
  EXPECT_EQ(p.form().get("nombre"), "Café Sur");
  EXPECT_TRUE(p.form().has("vacio"));
  EXPECT_FALSE(p.form().has("ok"));
  EXPECT_FALSE(p.cuerpoExcedido());
}

TEST(Pedido, MultipartFieldsAndFilesAreRead) {
  std::string cuerpo =
      std::string("--XyZ\r\nContent-Disposition: form-data; name=\"nombre\"\r\n\r\nYerba\r\n") +
      "--XyZ\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"a.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\n" +
      std::string("\xff\xd8\x00\x01", 4) + "\r\n--XyZ--\r\n";
  std::istringstream in(cuerpo);
  Campos f;
  std::vector<Archivo> a;
  EstadoCuerpo e{.excedido = true, .cortado = true};
  leerCuerpo(in, "multipart/form-data; boundary=XyZ", cuerpo.size(), f, a, e);
  EXPECT_FALSE(e.excedido);
  EXPECT_FALSE(e.cortado);
  EXPECT_EQ(f.get("nombre"), "Yerba");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].campo, "foto");
  EXPECT_EQ(a[0].nombre, "a.jpg");
  EXPECT_EQ(a[0].datos, std::string("\xff\xd8\x00\x01", 4));
}

TEST(Pedido, ManyFieldsAndBigValuesUnderTheCapAreRead) {
  std::string cuerpo;
  for (int i = 0; i < 500; ++i) cuerpo += "f" + std::to_string(i) + "=" + std::to_string(i) + "&";
  cuerpo += "grande=" + std::string(300 * 1024, 'x');
  Pedido p = Pedido::desde("POST", "/");
  p.fijarCuerpo(cuerpo);
  EXPECT_EQ(p.form().get("f499"), "499");
  EXPECT_EQ(p.form().get("grande").size(), 300u * 1024);
  EXPECT_FALSE(p.cuerpoExcedido());
}

TEST(Pedido, BodyOverTheCapIsFlagged) {
  Pedido p = Pedido::desde("POST", "/");
  p.fijarCuerpo("a=" + std::string(kLimiteCuerpo, 'x'));
  EXPECT_TRUE(p.cuerpoExcedido());
}

TEST(Pedido, CookiesAndHeaders) {
  Pedido p = Pedido::desde("GET", "/");
  p.cabeceras = {{"cookie", "a=1; zqx=\"tok\"; zqx=otro"}, {"X-Algo", "v"}};
  EXPECT_EQ(p.cookie("zqx").value_or("-"), "tok");
  EXPECT_FALSE(p.cookie("b").has_value());
  EXPECT_EQ(p.cabecera("x-algo"), "v");
}

TEST(Escapes, QueryValues) {
  EXPECT_EQ(escaparQuery("No tenés permiso para entrar ahí."),
            "No+ten%C3%A9s+permiso+para+entrar+ah%C3%AD.");
  EXPECT_EQ(escaparQuery("a-b_c.d~e/f"), "a-b_c.d~e%2Ff");
  EXPECT_EQ(decodificarQuery("a+b%2"), "a b%2");
  EXPECT_EQ(decodificarRuta("a+b%20c"), "a+b c");
}

TEST(Flags, CommandLine) {
  struct {
    std::vector<std::string> args;
    std::string puerto, datos;
    bool servidor, version, error;
  } casos[] = {
      {{"-puerto", "9000"}, "9000", "", false, false, false},
      {{"--puerto=9001", "-servidor"}, "9001", "", true, false, false},
      {{"-datos", "/tmp/x", "-version"}, "", "/tmp/x", false, true, false},
      {{"-servidor=false"}, "", "", false, false, false},
      {{"-puerto"}, "", "", false, false, true},
      {{"-nada"}, "", "", false, false, true},
      {{"suelto"}, "", "", false, false, true},
  };
  for (const auto& c : casos) {
    auto f = leerFlags(c.args);
    EXPECT_EQ(f.puerto, c.puerto);
    EXPECT_EQ(f.datos, c.datos);
    EXPECT_EQ(f.servidor, c.servidor);
    EXPECT_EQ(f.version, c.version);
    EXPECT_EQ(!f.error.empty(), c.error) << f.error;
  }
  EXPECT_TRUE(leerFlags({"-h"}).ayuda);
}

std::vector<std::string> claves(const std::vector<NavItem>& l) {
  std::vector<std::string> out;
  for (const auto& i : l) out.push_back(i.Key);
  return out;
}

TEST(Nav, SectionsAndScreensFollowTheRole) {
  Page p;
  nav(p, "admin");
  EXPECT_EQ(claves(p.Secs), (std::vector<std::string>{"inicio", "vender", "comprar", "stock",
                                                      "dinero", "sistema"}));
  EXPECT_EQ(claves(itemsDe("admin", "sistema")),
            (std::vector<std::string>{"usuarios", "config", "actualizar", "cambios", "cierres",
                                      "asistente", "ayuda", "acerca"}));
  Page d;
  nav(d, "deposito");
  EXPECT_EQ(claves(d.Secs), (std::vector<std::string>{"inicio", "comprar", "stock", "sistema"}));
  for (const char* rol :
       {"admin", "gerente", "vendedor", "cajero", "deposito", "contador", "consulta"}) {
    auto s = claves(itemsDe(rol, "sistema"));
    EXPECT_NE(std::find(s.begin(), s.end(), "ayuda"), s.end()) << rol;
    auto st = claves(itemsDe(rol, "stock"));
    EXPECT_NE(std::find(st.begin(), st.end(), "precios"), st.end()) << rol;
  }
  EXPECT_TRUE(itemsDe("admin", "inicio").empty());
  EXPECT_TRUE(itemsDe("admin", "nada").empty());
}

TEST(Nav, ActivePageChoosesSectionAndSecondBar) {
  struct {
    const char *active, *seckey, *seclabel;
    bool sub;
  } casos[] = {
      {"productos", "stock", "Stock", true},    {"vender", "vender", "Vender", true},
      {"asistente", "inicio", "Inicio", false}, {"", "inicio", "Inicio", false},
      {"inicio", "inicio", "Inicio", false},    {"raro", "raro", "", false},
  };
  for (const auto& c : casos) {
    Page p;
    p.Active = c.active;
    nav(p, "admin");
    EXPECT_EQ(p.SecKey, c.seckey) << c.active;
    EXPECT_EQ(p.SecLabel, c.seclabel) << c.active;
    EXPECT_EQ(!p.Sub.empty(), c.sub) << c.active;
  }
  auto v = itemsDe("admin", "vender");
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].URL, "/venta");
  EXPECT_EQ(v[1].URL, "/t/ventas");
  EXPECT_EQ(v[1].Label, "Ventas");
}

}  // namespace
}  // namespace tarvelo
