#pragma once
// The dashboard's page, script and style sheet, compiled in from server/dashboard/ so the server needs
// no files beside its executable and the page loads nothing from elsewhere.
namespace Kestrune::Server {
extern const char* const kDashboardHtml;
extern const char* const kDashboardJs;
extern const char* const kDashboardCss;
}  // namespace Kestrune::Server
