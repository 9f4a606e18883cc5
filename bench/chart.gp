# One set's times as bench/run measured them: the launcher's phases stacked, beside 7-Zip, unzip and the
# engine alone. gnuplot -e "data='...'; title='...'; output='...'" bench/chart.gp
set terminal pngcairo size 1000,420 font "sans,10"
set output output
set title title
set style data histograms
set style histogram rowstacked
set style fill solid 0.85 border -1
set boxwidth 0.6
set ylabel "seconds (medians)"
set yrange [0:*]
set grid ytics
set key outside right top vertical
set xtics nomirror
plot for [column = 2:8] data using column:xtic(1) title columnheader(column)
