// libFuzzer entry point: the TXT NF-e reader over arbitrary bytes.
// A clean refusal (false) or a Portuguese failure (ELumexo) is fine; anything else is a finding.
#include "core/Erro.h"
#include "nfe/NFeRTXT.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    TNFeRTXT::PareceTxt(bytes);
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.CarregarConteudo(bytes);
    try {
        leitor.LerTxt();
    } catch (const ELumexo &) {
    }
    return 0;
}
