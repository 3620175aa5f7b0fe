/*
 * Gives each of seven table data-access objects its id generator. Every GeraId asks
 * TCodLancto::Proximo_Codigo_Lanc for the next launch code and passes a key string that differs
 * from table to table.
 */
#include "model/DaoTabelas.h"

#include "model/CodLancto.h"

QString TCOR_MOVCONTDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("MovCont")); }
QString TPAG_TITULOSDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("Titulos")); }
QString TREC_DUPLICDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("Duplic")); }
QString TEST_NOTAECDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("NotaEC")); }
QString TEST_RQCABECADaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("RQCabeca")); }
QString TEST_INECDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("INEC")); }
QString TVEN_CONTFRTCDaoBDE::GeraId() { return TCodLancto::Proximo_Codigo_Lanc(QStringLiteral("CONTFRTC")); }
