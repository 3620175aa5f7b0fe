// Documents/s and MB/s of the NF-e loaders on the public files and on synthetic documents of 1, 100
// and 990 items, each next to a pugixml DOM parse of the same bytes.
//   bench_nfe_read --benchmark_counters_tabular=true
// Goals: the 990-item document reads in at most 11x the time of the 100-item one; XML reading reaches
// at least half of pugixml's speed (CPU time per document). After the table, the ratio of each
// document and over all the public files (total pugixml time / total reader time); the last line
// is the one-line result.
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "nfe/NFeRTXT.h"
#include "nfe/NotasFiscais.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Built from the compile-time LUMEXO_FIXTURES_DIR; the public files sit in its xml and txt
// subfolders. It is defined above Registro, so it is initialised first within this file and is
// ready when the registration lambda reads it.
const QString Fixtures = QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public");

QByteArray LeArquivo(const QString &caminho)
{
    // If the file cannot be opened, an empty array comes back; the readers treat empty bytes as
    // "documento ausente" and skip.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every %1 (nItem, cProd, xProd, nItemPed, infAdProd) takes n, so items differ only in their
// number's digits. The accented description becomes multibyte UTF-8 through toUtf8.
QByteArray ItemXml(int n)
{
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>P%1</cProd><cEAN>7891234567895</cEAN><xProd>PRODUTO DE TESTE NUMERO %1 "
               "COM DESCRIÇÃO</xProd><NCM>61091000</NCM><CEST>2806300</CEST><CFOP>5102</CFOP><uCom>UN</uCom>"
               "<qCom>2.0000</qCom><vUnCom>12.5000000000</vUnCom><vProd>25.00</vProd><cEANTrib>7891234567895</cEANTrib>"
               "<uTrib>UN</uTrib><qTrib>2.0000</qTrib><vUnTrib>12.5000000000</vUnTrib><indTot>1</indTot>"
               "<xPed>PED-1</xPed><nItemPed>%1</nItemPed></prod><imposto><vTotTrib>3.10</vTotTrib><ICMS><ICMS00>"
               "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>25.00</vBC><pICMS>18.00</pICMS><vICMS>4.50</vICMS>"
               "</ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>25.00</vBC><pIPI>5.00</pIPI>"
               "<vIPI>1.25</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST><vBC>25.00</vBC><pPIS>1.65</pPIS>"
               "<vPIS>0.41</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>25.00</vBC>"
               "<pCOFINS>7.60</pCOFINS><vCOFINS>1.90</vCOFINS></COFINSAliq></COFINS></imposto>"
               "<infAdProd>ITEM %1</infAdProd></det>\n")
        .arg(n)
        .toUtf8();
}

// A 4.00 nfeProc with n items, UTF-8 declared.
QByteArray DocumentoXml(int n)
{
    // Header, totals, billing and protocol are fixed text, so only the det section grows with n.
    QByteArray itens;
    for (int i = 1; i <= n; ++i)
        itens += ItemXml(i);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
           "<NFe><infNFe Id=\"NFe35190512345678000195550010000001231000001234\" versao=\"4.00\">\n"
           "<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>123</nNF>"
           "<dhEmi>2019-05-02T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
           "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal>"
           "<indPres>1</indPres><procEmi>0</procEmi><verProc>1.0</verProc></ide>\n"
           "<emit><CNPJ>12345678000195</CNPJ><xNome>EMITENTE LTDA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>10</nro>"
           "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP>"
           "</enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>\n"
           "<dest><CNPJ>98765432000198</CNPJ><xNome>CLIENTE SA</xNome><enderDest><xLgr>RUA B</xLgr><nro>20</nro>"
           "<xBairro>JARDIM</xBairro><cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF></enderDest>"
           "<indIEDest>1</indIEDest><IE>123456789</IE></dest>\n"
        + itens
        + "<total><ICMSTot><vBC>25.00</vBC><vICMS>4.50</vICMS><vProd>25.00</vProd><vNF>25.00</vNF></ICMSTot></total>\n"
          "<transp><modFrete>0</modFrete><vol><qVol>1</qVol><esp>CAIXA</esp></vol></transp>\n"
          "<cobr><fat><nFat>1</nFat><vOrig>25.00</vOrig><vLiq>25.00</vLiq></fat><dup><nDup>001</nDup>"
          "<dVenc>2019-06-01</dVenc><vDup>25.00</vDup></dup></cobr>\n"
          "<pag><detPag><tPag>15</tPag><vPag>25.00</vPag></detPag></pag>\n"
          "<infAdic><infCpl>DOCUMENTO DE TESTE</infCpl></infAdic></infNFe></NFe>"
          "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>35190512345678000195550010000001231000001234</chNFe>"
          "<dhRecbto>2019-05-02T10:25:00-03:00</dhRecbto><nProt>135190000000001</nProt><cStat>100</cStat>"
          "</infProt></protNFe></nfeProc>\n";
}

// A 4.00 TXT document with n items: the item records of a public file repeated.
QByteArray DocumentoTxt(int n)
{
    // Splits the public TXT file into three parts: antes holds the lines before the first H|
    // record, item holds everything from that line up to the first W| line, and depois holds the
    // rest. If the file has several items, all of them land in item and are repeated together.
    const QList<QByteArray> linhas = LeArquivo(Fixtures + "/txt/spednfe__NFe_55_400_1.txt").split('\n');
    QByteArray antes, item, depois;
    int parte = 0;
    for (const QByteArray &l : linhas) {
        if (parte == 0 && l.startsWith("H|"))
            parte = 1;
        else if (parte == 1 && l.startsWith("W|"))
            parte = 2;
        (parte == 0 ? antes : parte == 1 ? item : depois) += l + '\n';
    }
    // A missing file or one without an H| record leaves item empty. The empty result makes LerTxt
    // skip the run.
    if (item.isEmpty())
        return {};
    QByteArray itens;
    for (int i = 1; i <= n; ++i) {
        QByteArray it = item;
        // indexOf('|', 2) finds the pipe that ends the item number. For "H|1||" that is position
        // 3, so "H|1" becomes "H|" + i, for example "H|7" when i is 7.
        it.replace(0, it.indexOf('|', 2), "H|" + QByteArray::number(i));
        itens += it;
    }
    return antes + itens + depois;
}

// Called after the timed loop. Items per iteration become documents/s, and iterations times the
// document size become bytes/s.
void Contadores(benchmark::State &state, qsizetype bytes)
{
    state.SetItemsProcessed(state.iterations());                   // documents/s
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);  // MB/s
}

void LerXml(benchmark::State &state, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        state.SkipWithError("documento ausente");
        return;
    }
    for (auto _ : state) {
        TNotasFiscais notas;
        // QBuffer needs a non-const QByteArray pointer, so it gets a local copy rather than the
        // shared bytes.
        QByteArray copia = bytes;
        QBuffer fluxo(&copia);
        fluxo.open(QIODevice::ReadOnly);
        try {
            // LoadFromFile without the disk.
            benchmark::DoNotOptimize(notas.LoadFromStream(fluxo));
        } catch (const ELumexo &e) {
            // The first ELumexo ends this benchmark with its message. Contadores is then not
            // reached, and the reporter drops the run from the ratios.
            state.SkipWithError(e.what());
            return;
        }
    }
    Contadores(state, bytes.size());
}

// Baseline: parses the same bytes into a pugixml DOM. The parse status only goes to DoNotOptimize
// and is not checked.
void Pugixml(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
    Contadores(state, bytes.size());
}

void LerTxt(benchmark::State &state, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        state.SkipWithError("documento ausente");
        return;
    }
    for (auto _ : state) {
        TNotasFiscais notas;
        // Each iteration gets a fresh collection with one note whose NFe the reader fills, so no
        // state carries over between iterations.
        TNFeRTXT leitor(notas.Add().NFe);
        leitor.CarregarConteudo(bytes);
        try {
            // A false from LerTxt rejects the whole benchmark as "TXT recusado".
            if (!leitor.LerTxt()) {
                state.SkipWithError("TXT recusado");
                return;
            }
        } catch (const ELumexo &e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    Contadores(state, bytes.size());
}

// Runs during static initialisation, before main calls Initialize, and registers every case. Each
// XML/<name> has a pugixml/<name> twin that main pairs on. Synthetic XML comes in 1, 100 and 990
// items, and public files are taken in name order. TXT has only 100 and 990 items and no pugixml
// twin. All units are microseconds, which is what main prints as "us".
const int Registro = [] {
    for (int n : {1, 100, 990}) {
        const QByteArray doc = DocumentoXml(n);
        benchmark::RegisterBenchmark(("XML/sintetico_" + std::to_string(n) + "_itens").c_str(), LerXml, doc)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("pugixml/sintetico_" + std::to_string(n) + "_itens").c_str(), Pugixml, doc)
            ->Unit(benchmark::kMicrosecond);
    }
    QByteArray todos;
    for (const QString &nome : QDir(Fixtures + "/xml").entryList({"*.xml"}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = LeArquivo(Fixtures + "/xml/" + nome);
        benchmark::RegisterBenchmark(("XML/" + nome.toStdString()).c_str(), LerXml, bytes)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("pugixml/" + nome.toStdString()).c_str(), Pugixml, bytes)->Unit(benchmark::kMicrosecond);
    }
    for (int n : {100, 990}) {
        const QByteArray txt = DocumentoTxt(n);
        benchmark::RegisterBenchmark(("TXT/sintetico_" + std::to_string(n) + "_itens").c_str(), LerTxt, txt)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

// The console table, plus the CPU time per document of each run kept for the ratios.
class Relator : public benchmark::ConsoleReporter {
public:
    // std::map keeps names sorted, so main walks the results in name order.
    std::map<std::string, double> cpu; // name -> CPU seconds per document
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The table is printed first; the CPU times are then kept only for runs without error that
        // have iterations. That is per-iteration time in the run's unit.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations > 0)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime(); // in the run's time unit
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();
    // Reader speed / pugixml speed = pugixml time / reader time: 0.5 means half of pugixml's speed.
    double leitor = 0, pugi = 0;
    int documentos = 0;
    std::printf("\nleitor XML / pugixml (velocidade relativa, tempo de CPU por documento):\n");
    // Only names starting with "XML/" are considered. substr(4) drops that prefix, so
    // "XML/sintetico_100_itens" looks up "pugixml/sintetico_100_itens". With a reader time of 100
    // us and pugixml at 50 us, the ratio is 0.50.
    for (const auto &[nome, t] : relator.cpu) {
        if (nome.rfind("XML/", 0) != 0)
            continue;
        const auto p = relator.cpu.find("pugixml/" + nome.substr(4));
        if (p == relator.cpu.end() || t <= 0)
            continue;
        std::printf("  %-70s %8.1f us  pugixml %7.1f us  razão %.2f\n", nome.c_str(), t, p->second, p->second / t);
        // Only public files count in the totals, and the result is a ratio of sums. A 400 us file
        // therefore weighs four times a 100 us one: reader 100+400 against pugixml 60+150 gives
        // 210/500 = 0.42.
        if (nome.find("sintetico") == std::string::npos) {
            leitor += t;
            pugi += p->second;
            ++documentos;
        }
    }
    // With no public file measured (for example, a missing fixtures folder), only the fallback
    // line is printed.
    if (documentos > 0)
        std::printf("leitura NF-e: %d arquivos públicos, %.1f us por documento (pugixml %.1f us): razão %.2f (meta 0.50)\n",
                    documentos, leitor / documentos, pugi / documentos, pugi / leitor);
    else
        std::printf("leitura NF-e: nenhum arquivo público medido\n");
    return 0;
}
