// Feeds arbitrary bytes to the document loader, the way a file reaches it, and writes every document
// read as JSON: nothing may crash, hang or run out of memory; refusals are ELumexo.
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/NFeJson.h"
#include "nfe/NotasFiscais.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    TNotasFiscais notas;
    try {
        notas.LoadFromString(PaginaCodigo::deAnsi(bytes));
    } catch (const ELumexo &) {
        // A refused document is an expected outcome; what was read so far must still be sound.
    }
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFe copia = notas[i].NFe; // deep copy of whatever state the reading left
        NFeParaJson(copia);
    }
    return 0;
}
