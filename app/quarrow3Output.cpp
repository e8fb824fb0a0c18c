#include "app/quarrow3.h"

// Filled in with the results output.
void quarrow3::SaveAs() {}
void quarrow3::SaveSingleFile() {}
std::string quarrow3::CellText(std::string_view cell) { return std::string(cell); }
void quarrow3::SaveMultipleFiles() {}
void quarrow3::GridMenu(kit::Bar&) {}
void quarrow3::CopyCurrentRow() {}
void quarrow3::CopySelectedRows() {}
void quarrow3::CopyAll() {}
void quarrow3::OpenParentFile() {}
