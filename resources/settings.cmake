# Build settings shown in the Help menu, the About box and the help text: one place.
set(QUARROW_WEBSITE_NAME "quarrow.example.org" CACHE STRING "Web-site name shown in the Help menu")
set(QUARROW_WEBSITE_URL "https://quarrow.example.org/" CACHE STRING "Web-site address opened from the Help menu")
set(QUARROW_CONTACT "support@quarrow.example.org" CACHE STRING "Contact address")
set(QUARROW_TERMS "Quarrow is provided as is, without warranty of any kind." CACHE STRING "Terms-of-use sentence")
set(QUARROW_AUTHOR "The Quarrow developers" CACHE STRING "Author's name in the About box")
set(QUARROW_FIRST_YEAR "2026" CACHE STRING "Year of the first release, the start of the About box's year range")
set(QUARROW_BUILD_SETTINGS
  QUARROW_WEBSITE_NAME="${QUARROW_WEBSITE_NAME}"
  QUARROW_WEBSITE_URL="${QUARROW_WEBSITE_URL}"
  QUARROW_CONTACT="${QUARROW_CONTACT}"
  QUARROW_TERMS="${QUARROW_TERMS}"
  QUARROW_AUTHOR="${QUARROW_AUTHOR}"
  QUARROW_FIRST_YEAR="${QUARROW_FIRST_YEAR}")
