#include "nfe/CarregaArquivoNFe.h"

#include "core/Erro.h"
#include "nfe/NFeRTXT.h"

#include <QFile>

const char *const MsgNaoEhNFe = "Arquivo näo carregado ! Näo é um XML de NF-e válido ! ";

bool CarregaArquivoNFe(TNotasFiscais &notas, const QString &caminho)
{
    QFile arquivo(caminho);
    AbreParaLeitura(arquivo);
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    // A line holding "nfe" is a byte sequence "nfe" anywhere: a line break never falls inside it.
    // A TXT NF-e writes "NFe" only in mixed case, so the lower-case test alone would refuse every
    // one of them: a file that starts like a TXT NF-e of a known layout is an NF-e too.
    const bool pareceTxt = TNFeRTXT::PareceTxt(bytes);
    if (!pareceTxt && !bytes.contains("nfe"))
        throw ELumexo(QString::fromUtf8(MsgNaoEhNFe));

    notas.Clear();
    // The TXT reader declines anything that does not start like a TXT NF-e; asking first spares
    // splitting a large XML file into lines for nothing.
    if (pareceTxt) {
        NotaFiscal &nota = notas.Add();
        TNFeRTXT txt(nota.NFe);
        txt.CarregarConteudo(bytes);
        if (txt.LerTxt())
            return true;
    }
    notas.Clear();
    return notas.LoadFromFile(caminho);
}
