// Error pages, the brand images, the business logo and the small services of
// the frame that many handlers share.
//
// The error pages render through render (web/app.h), inside the page frame
// when a user is given. The images are constants of the program. logoNegocio
// and conLogoNegocio take the store's read lock only to copy or test the logo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The template "error" with its heading and text, at the given status.
void paginaError(App& a, Respuesta& w, const Pedido& r, const User* u, int status,
                 std::string_view titulo, std::string_view texto);
// 403 "No tenés permiso": the role may not open the page.
void sinPermiso(App& a, Respuesta& w, const Pedido& r, const User* u);
// 403 "No tenés permiso": the user may not export.
void sinExportar(App& a, Respuesta& w, const Pedido& r, const User* u);
// 404 "No encontramos eso": no route knows the address.
void noEsta(App& a, Respuesta& w, const Pedido& r, const User* u);
// 413 with a Spanish page: the request body was over kLimiteCuerpo.
void demasiadoGrande(App& a, Respuesta& w, const Pedido& r);

// GET /favicon.ico and GET /marca.png: the built-in images, cached for a day.
void faviconICO(Respuesta& w, const Pedido& r);
void marcaPNG(Respuesta& w, const Pedido& r);
// GET /logo-negocio: the business logo (JPEG), or 404 "404 page not found".
void logoNegocio(App& a, Respuesta& w, const Pedido& r);
// The business has a logo text (not decoded).
bool conLogoNegocio(App& a);
// The payment methods that forms offer: Medios of the settings, as stored.
std::vector<std::string> mediosOK(const Config& c);
// The new-version notice for an administrator; "" for anyone else.
std::string avisoVersion(App& a, const User* u);

}  // namespace tarvelo
