#pragma once
#include <QIcon>

// Pictures of the large buttons of the command bar.
enum class FiguraComando { CarregaXml, Importa, CarregaLote, Fechar };

QIcon iconeComando(FiguraComando figura);
