// The maker's contact data and web addresses, which the program hands to its settings object
// and its information dialog.
#pragma once

namespace velorin {

inline constexpr char SupportEmailAdresse[] = "support@orvat.example";
inline constexpr char SupportName[] = "Orvat Lernsysteme, Kundendienst";
inline constexpr char URLHomePage[] = "https://www.orvat.example/";
inline constexpr char URLVersionHistory[] = "https://www.orvat.example/velorin/versionen.html";

} // namespace velorin
