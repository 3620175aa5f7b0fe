// libFuzzer entry point: the legacy table reader over arbitrary bytes.
// Input: a 4-byte little-endian length n, then n bytes of the .DB file, then the .MB file.
// Reading to the end or a "damaged" refusal (EParadoxDanificado) is fine; anything else is a finding.
#include "migracao/JsonParadox.h"
#include "migracao/TabelaParadox.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho < 4)
        return 0;
    const size_t n = size_t(dados[0]) | (size_t(dados[1]) << 8) | (size_t(dados[2]) << 16) | (size_t(dados[3]) << 24);
    const char *resto = reinterpret_cast<const char *>(dados + 4);
    const size_t disponivel = tamanho - 4;
    const size_t nDb = n < disponivel ? n : disponivel;
    const QByteArray db(resto, qsizetype(nDb));
    const QByteArray mb(resto + nDb, qsizetype(disponivel - nDb));
    try {
        // Not a file on disk: a table marked as encrypted is refused before pxlib is reached.
        TabelaParadox t(QStringLiteral("fuzz.db"), FonteBytes::memoria(db), mb.isEmpty() ? nullptr : FonteBytes::memoria(mb));
        JsonParadox::cabecalho(t.cabecalho(), t.arquivo(), t.temMemo());
        t.percorre([&](qint64, const QList<ValorParadox> &valores) {
            JsonParadox::registro(t.cabecalho(), valores);
            return true;
        });
    } catch (const EParadoxDanificado &) {
    }
    return 0;
}
