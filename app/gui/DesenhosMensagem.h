#pragma once
#include <QIcon>
#include <QPixmap>

#include "core/Mensagens.h"

// Picture of a message kind ("ATENCAO", "ERRO", "INFORMA", "CONFIRMA"); null for MsSimples.
QPixmap desenhoTipoMensagem(TTipoMensagem tipo, int lado);

// Small picture of a dialog button.
QIcon iconeBotaoMensagem(TBotoesMensagem botao);
