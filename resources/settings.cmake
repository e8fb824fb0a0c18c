# Build settings shown in the Help menu, the About box and the help text: one place.
set(QUARROW_WEBSITE_NAME "quarrow.example.org" CACHE STRING "Web-site name shown in the Help menu")
set(QUARROW_WEBSITE_URL "https://quarrow.example.org/" CACHE STRING "Web-site address opened from the Help menu")
set(QUARROW_CONTACT "support@quarrow.example.org" CACHE STRING "Contact address")
set(QUARROW_TERMS "Quarrow is provided as is, without warranty of any kind." CACHE STRING "Terms-of-use sentence")
set(QUARROW_BUILD_SETTINGS
  QUARROW_WEBSITE_NAME="${QUARROW_WEBSITE_NAME}"
  QUARROW_WEBSITE_URL="${QUARROW_WEBSITE_URL}"
  QUARROW_CONTACT="${QUARROW_CONTACT}"
  QUARROW_TERMS="${QUARROW_TERMS}")
