#pragma once
#include <QString>

// The empty ERP of the tests: made once per test program by the ERP layer's own creation code, as
// `lumexo erp criar` makes it, and copied for each test, so that every test has a store of its own
// without paying the creation each time. (The server run copies the database "lumexo_modelo" the
// test command creates the same way: see ErpServidorTeste::novoErp.)
namespace ModeloErp {
// The folder of the empty ERP (created on first use).
QString pasta();
// A copy of the empty ERP in `destino` (created when missing); a file that does not copy fails the test.
void copiaPara(const QString &destino);
}
