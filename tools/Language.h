#pragma once
// The language k208-cad-sim speaks: Japanese to a Japanese user, English elsewhere. Set
// once at start (the user's language, or --language); every text the tool shows picks
// its wording through Say.
#include <string>
#include <string_view>

namespace k208::cadsim {

enum class Language { English, Japanese };

// The user's language as the system reports it (System*.cpp).
Language UserLanguage();

void SetLanguage(Language language);
Language CurrentLanguage();
// The wording for the current language.
std::string Say(std::string_view english, std::string_view japanese);

}  // namespace k208::cadsim
