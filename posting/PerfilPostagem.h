#pragma once
#include <QElapsedTimer>
#include <QStringList>

// Time spent in each phase of the postings of the process, for the benchmarks' "where the time
// goes". Summing costs two clock reads per phase and invoice.
namespace PerfilPostagem {
enum Fase { Validacao, Cabecalho, Itens, Referenciados, Parcelas, Estorno, Lancamentos, FichaCliente, Confirmacao, Limpeza, Arquivo, NumeroFases };

void soma(Fase fase, qint64 nanossegundos);
// One line per phase: name, total milliseconds, milliseconds per invoice; empty before any posting.
QStringList relatorio();
// Number of postings measured.
int postagens();
void contaPostagem();

// Adds the time from its creation to its end to a phase.
class Medida {
public:
    explicit Medida(Fase fase) : m_fase(fase) { m_relogio.start(); }
    ~Medida() { soma(m_fase, m_relogio.nsecsElapsed()); }
    Medida(const Medida &) = delete;
    Medida &operator=(const Medida &) = delete;

private:
    Fase m_fase;
    QElapsedTimer m_relogio;
};
}
