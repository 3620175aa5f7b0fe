#pragma once
#include <QString>

// Name of the model-class property of an ERP column: the column-name rule (AjustaNomeCampo), then
// every upper-case "END" becomes "ENDE" and "%" becomes "_" ("ENDERECO" -> ENDEERECO, "%Inicial" -> _Inicial).
// The two extra changes are why a property name is not always the staged name of its column.
QString NomePropriedadeModelo(const QString &coluna);
